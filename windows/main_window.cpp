/*
 * Handlers for the main window's events, which drive everything through window and control
 * properties. Creation opens the loading window, sets up the shared preview image group and starts
 * the catalogue loader's thread. Moving keeps the loading window docked to the main window's right
 * edge. Resizing recomputes the list's size and the title-bar buttons' positions from the window's
 * current size. The three buttons change the window state, swap the maximise button's caption, or
 * end the program.
 */
#include "windows/main_window.h"

#include "app/globals.h"
#include "catalog/loader.h"
#include "forms/ids.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/properties.h"
#include "platform/runtime/runtime.h"
#include "windows/video_list.h"

#include <string_view>

namespace windows {
namespace {

using runtime::CommonProperty;
using runtime::ControlId;
using runtime::WindowProperty;
using runtime::WindowStateValue;

constexpr std::string_view maximize_caption = "\xB4\xF3"; // 大
constexpr std::string_view restore_caption = "\xD6\xD0";  // 中

// The list fills the window below the title strip; the three buttons keep fixed distances from
// the window's right edge.
constexpr int title_strip_height = 32;
// Offsets are measured from the window's right edge, so the buttons run close, maximise, minimise
// from right to left. With a width of 800, they sit at left 771, 737 and 705.
constexpr int close_button_offset = 29;
constexpr int minimize_button_offset = 95;
constexpr int maximize_button_offset = 63;

// Every read goes to the main window itself, never to one of its controls.
std::int32_t main_window_property(runtime::PropertyIndex index) {
    return runtime::read_unit_int(forms::MainWindow, ControlId::window, index);
}

void write_int(runtime::WindowId window, ControlId control, runtime::PropertyIndex index,
               std::int32_t value) {
    runtime::write_unit_property(window, control, index, value);
}

void write_window_state(WindowStateValue state) {
    write_int(forms::MainWindow, ControlId::window, WindowProperty::window_state,
              static_cast<std::int32_t>(state));
}

void write_maximize_caption(std::string_view caption) {
    runtime::write_unit_property(forms::MainWindow, forms::maximize_button,
                                 kit::ButtonExProperty::caption, text::Text(caption));
}

} // namespace

void on_main_window_created() {
    runtime::load_window(forms::LoadingWindow);
    // The group is set up before the thread starts, because the list filling on that thread
    // returns at once without the group. The filling also reads the group's size to scale
    // previews.
    kit::exui_chuangjian_GroupphotoEx(*app::g_preview_images, preview_side, preview_side);
    runtime::start_thread(catalog::loader_thread_entry, catalog::g_loader_thread);
}

void on_main_window_moved() {
    // While the main window is hidden, the loading window is left where it is.
    if (!main_window_property(CommonProperty::visible))
        return;
    // The loading window's left edge goes where the main window's right edge is: left 100 and
    // width 800 give 900.
    write_int(forms::LoadingWindow, ControlId::window, CommonProperty::left,
              main_window_property(CommonProperty::left) +
                  main_window_property(CommonProperty::width));
    write_int(forms::LoadingWindow, ControlId::window, CommonProperty::top,
              main_window_property(CommonProperty::top));
}

void layout_main_window() {
    // The list starts below the title strip, so a window 600 high gives a list 568 high.
    write_int(forms::MainWindow, forms::video_list, CommonProperty::height,
              main_window_property(CommonProperty::height) - title_strip_height);
    write_int(forms::MainWindow, forms::video_list, CommonProperty::width,
              main_window_property(CommonProperty::width));
    write_int(forms::MainWindow, forms::close_button, CommonProperty::left,
              main_window_property(CommonProperty::width) - close_button_offset);
    write_int(forms::MainWindow, forms::minimize_button, CommonProperty::left,
              main_window_property(CommonProperty::width) - minimize_button_offset);
    write_int(forms::MainWindow, forms::maximize_button, CommonProperty::left,
              main_window_property(CommonProperty::width) - maximize_button_offset);
}

void on_minimize_clicked() {
    write_window_state(WindowStateValue::minimized);
}

void on_maximize_clicked() {
    // The caption is swapped along with the state. After restoring, the button holds
    // maximize_caption; after maximising, it holds restore_caption.
    if (main_window_property(WindowProperty::window_state) ==
        static_cast<std::int32_t>(WindowStateValue::maximized)) {
        write_maximize_caption(maximize_caption);
        write_window_state(WindowStateValue::centred);
    } else {
        write_window_state(WindowStateValue::maximized);
        write_maximize_caption(restore_caption);
    }
}

void on_close_clicked() {
    // Ends the program with exit code 0.
    runtime::end_program(0);
}

} // namespace windows
