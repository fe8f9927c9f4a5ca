/*
 * Builds MainWindow's declaration: window settings, three title-bar buttons, the icon list and the
 * skinned frame control. main_window_form is the entry point. It hands the caller's
 * MainWindowHandlers to title_button and list_control, which attach each handler with bind_event.
 * It then binds the window-level handlers itself. The one title string is shared by the window's
 * title property and the frame's drawn title. The list skin, frame button skins and icon all come
 * from forms::pictures.
 */
#include "forms/main_window_form.h"

#include "forms/form_values.h"
#include "forms/ids.h"
#include "forms/pictures/pictures.h"
#include "platform/kit/events.h"
#include "platform/kit/properties.h"
#include "platform/kit/skins.h"

namespace forms {

namespace {

using kit::ButtonExProperty;
using kit::IconboxExProperty;
using kit::WindowExProperty;
using runtime::WindowProperty;

constexpr std::uint32_t button_face = 0xFF000000;
constexpr std::uint32_t button_text_blue = rgb(0, 136, 255);
constexpr std::uint32_t frame_outer_argb = 0x96808080; // alpha 150, RGB(128, 128, 128)
constexpr std::uint32_t frame_inner_argb = 0x8CFFFFFF; // alpha 140, white
// This is used both as window_title and as the frame's frame_title, so the two texts cannot drift
// apart.
constexpr char title[] = "Korvane";

// This is the same property set as the loading window, but the control box, movable and
// show_in_taskbar are on, the shape is a rectangle, and the title is set.
std::vector<runtime::PropertySetting> window_properties() {
    return {
        setting(WindowProperty::window_title, title),
        setting(WindowProperty::border_style, 0),
        setting(WindowProperty::background_color, button_face),
        setting(WindowProperty::picture_mode, 1),
        setting(WindowProperty::music_play_count, 0),
        setting(WindowProperty::control_box, true),
        setting(WindowProperty::maximize_box, false),
        setting(WindowProperty::minimize_box, true),
        setting(WindowProperty::window_state, runtime::WindowStateValue::centred),
        setting(WindowProperty::movable, true),
        setting(WindowProperty::enter_moves_focus, false),
        setting(WindowProperty::esc_closes, true),
        setting(WindowProperty::f1_opens_help, false),
        setting(WindowProperty::help_file, ""),
        setting(WindowProperty::help_context, 0),
        setting(WindowProperty::show_in_taskbar, true),
        setting(WindowProperty::drag_anywhere, false),
        setting(WindowProperty::window_shape, runtime::WindowShapeValue::rectangle),
        setting(WindowProperty::always_on_top, false),
        setting(WindowProperty::keep_caption_active, false),
        setting(WindowProperty::window_class_name, ""),
    };
}

// All three title buttons are 24 x 24 at y 4; only id, name, left edge, caption and handler vary.
// The skin property stores an integer, hence the int() cast of the built-in button skin. The
// button's font is a default-constructed gfx::Font.
runtime::ControlDecl title_button(runtime::ControlId id, std::string_view name, int left,
                                  std::string_view caption, const runtime::EventHandler& clicked) {
    auto button = control("ButtonEx", name, id, {left, 4, 24, 24}, false,
                          {
                              setting(ButtonExProperty::caption, caption),
                              setting(ButtonExProperty::skin, int(kit::BuiltinSkin::button)),
                              setting(ButtonExProperty::button_font, gfx::Font{}),
                              setting(ButtonExProperty::text_color, button_text_blue),
                              setting(ButtonExProperty::element_visible, true),
                              setting(ButtonExProperty::alpha, 255),
                              setting(ButtonExProperty::element_disabled, false),
                              setting(ButtonExProperty::fade_interval, 0),
                              setting(ButtonExProperty::skin_number, 0),
                          });
    // The clicked handler is attached only to ButtonExEvent::clicked; no other button event is
    // bound.
    bind_event(button.bindings, kit::ButtonExEvent::clicked, clicked);
    return button;
}

// The list spans the window's full 791-pixel width and starts under the 32-pixel title strip. 32 +
// 512 = 544 ends exactly at the window's bottom edge. Items are 190 x 110 with 5-pixel spacing
// both ways, unpaged and single-select.
runtime::ControlDecl list_control(const MainWindowHandlers& handlers) {
    auto list = control(
        "IconboxEx", "\xCD\xBC\xB1\xEA\xC1\xD0\xB1\xED\xBF\xF2", // 图标列表框
        video_list, {0, 32, 791, 512}, false,
        {
            setting(IconboxExProperty::item_width, 190),
            setting(IconboxExProperty::item_height, 110),
            setting(IconboxExProperty::item_spacing_x, 5),
            setting(IconboxExProperty::item_spacing_y, 5),
            setting(IconboxExProperty::paged_layout, false),
            setting(IconboxExProperty::multi_select, false),
            setting(IconboxExProperty::scroll_bar_mode, 0),
            setting(IconboxExProperty::edit_text, ""),
            setting(IconboxExProperty::skin, kit::skin_property(pictures::video_list_skin())),
            setting(IconboxExProperty::element_visible, true),
            setting(IconboxExProperty::alpha, 255),
            setting(IconboxExProperty::element_disabled, false),
            setting(IconboxExProperty::skin_number, 0),
        });
    // Three list events are wired to the caller's handlers: item release, hot-item change and
    // double click. Any other IconboxEx event stays unbound.
    bind_event(list.bindings, kit::IconboxExEvent::item_released, handlers.item_released);
    bind_event(list.bindings, kit::IconboxExEvent::hot_item_changed, handlers.hot_item_changed);
    bind_event(list.bindings, kit::IconboxExEvent::item_double_clicked,
               handlers.item_double_clicked);
    return list;
}

// The frame uses the built-in window skin for both its main and extra skin. Its 12 control-button
// pictures are passed as a pictures property, though frame_control_buttons is false. The ARGB
// constants set the outer and inner frame colours. The frame shows the icon and the shared title,
// and is resizable.
runtime::ControlDecl frame_control() {
    auto window_skin = int(kit::BuiltinSkin::window);
    auto button_skins = pictures::control_button_skins();
    return control(
        "WindowEx",
        "\xB4\xB0\xBF\xDA"
        "EX1", // 窗口EX1
        skin_frame, {0, 0, 48, 48}, false,
        {
            setting(WindowExProperty::frame_border_type, 3),
            setting(WindowExProperty::frame_outer_color, frame_outer_argb),
            setting(WindowExProperty::frame_inner_color, frame_inner_argb),
            setting(WindowExProperty::frame_skin, window_skin),
            setting(WindowExProperty::frame_extra_skin, window_skin),
            setting(WindowExProperty::control_button_skins, kit::pictures_property(button_skins)),
            setting(WindowExProperty::frame_show_icon, true),
            setting(WindowExProperty::frame_show_title, true),
            setting(WindowExProperty::frame_control_buttons, false),
            setting(WindowExProperty::frame_resizable, true),
            setting(WindowExProperty::frame_drag_mode, 1),
            setting(WindowExProperty::frame_units_over_title, true),
            setting(WindowExProperty::window_alpha, 255),
            setting(WindowExProperty::frame_title_font, gfx::Font{}),
            setting(WindowExProperty::frame_title_color, 0),
            setting(WindowExProperty::frame_visible, true),
            setting(WindowExProperty::frame_icon, picture(pictures::app_icon())),
            setting(WindowExProperty::frame_title, title),
            setting(WindowExProperty::frame_disabled, false),
            setting(WindowExProperty::control_button_fade_interval, 18),
            setting(WindowExProperty::skin_set, ""),
            setting(WindowExProperty::frame_skin_number, 0),
            setting(WindowExProperty::frame_extra_skin_number, 0),
            setting(WindowExProperty::sub_component_mode, false),
        });
}

} // namespace

// The window is declared hidden, unlike the loading window. The control list order matches ids 101
// to 105. The buttons sit at x 696, 728 and 762, so the close button ends at 786, inside the
// 791-pixel width. The list and frame follow.
runtime::WindowDecl main_window_form(const MainWindowHandlers& handlers) {
    runtime::WindowDecl window;
    window.id = MainWindow;
    window.name = "MainWindow";
    window.geometry = {50, 50, 791, 544};
    window.visible = false;
    window.properties = window_properties();
    window.controls = {
        title_button(maximize_button,
                     "\xB0\xB4\xC5\xA5"
                     "EX_\xB4\xF3", // 按钮EX_大
                     728, "\xB4\xF3" /* 大 */, handlers.maximize_clicked),
        title_button(minimize_button,
                     "\xB0\xB4\xC5\xA5"
                     "EX_\xD0\xA1", // 按钮EX_小
                     696, "\xD0\xA1" /* 小 */, handlers.minimize_clicked),
        title_button(close_button,
                     "\xB0\xB4\xC5\xA5"
                     "EX1", // 按钮EX1
                     762, "\xB9\xD8\xB1\xD5" /* 关闭 */, handlers.close_clicked),
        list_control(handlers),
        frame_control(),
    };
    // These are window-level events on window.bindings, separate from the per-control bindings
    // made inside title_button and list_control.
    bind_event(window.bindings, runtime::WindowEvent::created, handlers.created);
    bind_event(window.bindings, runtime::WindowEvent::moved, handlers.moved);
    bind_event(window.bindings, runtime::WindowEvent::resized, handlers.resized);
    return window;
}

} // namespace forms
