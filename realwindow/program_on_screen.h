#pragma once

// The built program in real windows on a virtual display, as a person at the screen sees and uses
// it: what the tests of the Linux program and of korvane.exe under Wine share. A system's tests
// say how the program is put into a folder and started there; the scenes that play the user and
// check what the program shows and how it ends are the same on both.

#include "platform/gfx/bitmap.h"
#include "realwindow/patience.h"
#include "realwindow/process.h"
#include "realwindow/virtual_display.h"
#include "realwindow/x_tools.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace realwindow {

std::string read_file(const std::filesystem::path& path);

// The error icon's red disc: pixels strongly red.
int red_pixels(const Screenshot& shot);

class ProgramOnScreenTest : public testing::Test {
protected:
    using Environment = std::map<std::string, std::string>;

    // The virtual display, with a window manager when asked for, and the test's work folder.
    void start_screen(bool with_window_manager);
    void TearDown() override;

    // The program file, copied into `folder`, the program folder.
    virtual void install(const std::filesystem::path& folder) = 0;
    // The program in `folder`, started with these variables added to the environment.
    virtual Process launch(const std::filesystem::path& folder, const Environment& environment) = 0;
    // A file of this system as the program names it.
    virtual std::string program_path(const std::filesystem::path& path) const = 0;
    // Whether the program maximises through the window manager, which then says so on the window.
    virtual bool window_manager_maximises() const { return true; }

    // A demo Steam folder with this many items; returns its program folder, with the program in
    // it.
    std::filesystem::path make_demo(int items = 12);
    void start(const std::filesystem::path& folder) { m_program.emplace(launch(folder, {})); }
    virtual std::optional<int> exit_status(std::chrono::milliseconds timeout = patience);
    // The shown main window's id, once it stands where it first shows; empty when it never does.
    std::string wait_for_main_window();
    // The headless display's rendering of the shown main window in the same folder.
    std::optional<gfx::Bitmap> headless_main_window(const std::filesystem::path& folder);
    // The lines that the stand-in opener wrote, one for each thing it was asked to open.
    std::vector<std::string> opened() const;
    std::filesystem::path opened_file() const { return m_work / "opened.txt"; }
    void click(const std::vector<std::string>& point);
    void double_click_first_picture();

    // The scenes both systems play.
    void expect_loading_window_first_then_the_main_window_as_the_headless_display_draws_it();
    void expect_esc_on_the_loading_window_to_close_it_at_once_while_loading();
    void expect_esc_on_the_main_window_to_end_the_program_with_0();
    void expect_the_close_button_to_end_the_program_with_0();
    void expect_outside_steam_the_box_and_an_end_with_0_remembering_no_path(int least_red_pixels);
    // Drags the title band by this much; returns where the window then stands.
    WindowGeometry expect_a_drag_on_the_title_band_to_move_the_window(const std::string& id,
                                                                      int right, int down);
    // "大", "中" and "小" of the main window standing at `at`, then back through the window
    // manager.
    void expect_the_buttons_to_maximise_restore_and_minimise(const std::string& id,
                                                             const WindowGeometry& at);
    void expect_esc_to_end_the_program_with_0(const std::string& main_window_id);

    std::unique_ptr<VirtualDisplay> m_screen;
    std::filesystem::path m_work;
    std::optional<Process> m_program;
};

} // namespace realwindow
