// The built program in real windows on a virtual display, run from demo folders that the test
// makes: what a person at the screen sees and does, and how the program ends.

#include "realwindow/program_on_screen.h"
#include "realwindow/program_screen.h"
#include "realwindow/window_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace realwindow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class OnScreenTest : public ProgramOnScreenTest {
protected:
    void SetUp() override {
        start_screen(with_window_manager());
        if (HasFatalFailure())
            return;
        fs::create_directories(m_work / "bin");
        write_stand_in_opener();
    }

    virtual bool with_window_manager() const { return false; }

    // Records every argument on a line of its own.
    void write_stand_in_opener() {
        fs::path opener = m_work / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' "
                                 "\"$argument\"; done >> '"
                              << opened_file().string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    // The program folder is the program file's own folder.
    void install(const fs::path& folder) override {
        fs::create_directories(folder);
        fs::copy_file(KORVANE_PROGRAM, folder / "korvane", fs::copy_options::overwrite_existing);
    }

    // The stand-in opener comes first on the PATH, unless the environment gives another PATH.
    Process launch(const fs::path& folder, const Environment& environment) override {
        ProcessOptions options;
        options.environment["PATH"] = (m_work / "bin").string() + ":" + std::getenv("PATH");
        for (const auto& [name, value] : environment)
            options.environment[name] = value;
        options.capture_errors = true;
        return *Process::start({(folder / "korvane").string()}, options);
    }

    std::string program_path(const fs::path& path) const override { return path.string(); }

    // Every ending is clean: the toolkit has nothing to warn about on the way out.
    std::optional<int> exit_status(std::chrono::milliseconds timeout = patience) override {
        std::optional<int> status = m_program->wait(timeout);
        const std::string& said = m_program->collect_output();
        for (const char* complaint : {"-WARNING", "-CRITICAL", "GLib"})
            EXPECT_EQ(said.find(complaint), std::string::npos) << said;
        return status;
    }
};

TEST_F(OnScreenTest, LoadingWindowFirstThenTheMainWindowAsTheHeadlessDisplayDrawsIt) {
    expect_loading_window_first_then_the_main_window_as_the_headless_display_draws_it();
}

TEST_F(OnScreenTest, EscOnTheMainWindowEndsTheProgramWithExitCode0) {
    expect_esc_on_the_main_window_to_end_the_program_with_0();
}

TEST_F(OnScreenTest, TheCloseButtonEndsTheProgramWithExitCode0) {
    expect_the_close_button_to_end_the_program_with_0();
}

TEST_F(OnScreenTest, OutsideSteamTheBoxSaysSoAndTheProgramEndsWithoutRememberingAPath) {
    expect_outside_steam_the_box_and_an_end_with_0_remembering_no_path(200);
}

TEST_F(OnScreenTest, ADoubleClickOnAnItemHandsItsVideoToTheOpener) {
    fs::path folder = make_demo();
    start(folder);
    ASSERT_FALSE(wait_for_main_window().empty());
    double_click_first_picture();
    ASSERT_TRUE(wait_until([&] { return !opened().empty(); }, patience)) << "nothing was opened";
    std::vector<std::string> arguments = opened();
    ASSERT_EQ(arguments.size(), 1u);
    fs::path video = arguments[0];
    EXPECT_EQ(video.extension(), ".mp4");
    EXPECT_TRUE(fs::exists(video)) << video;
    EXPECT_EQ(fs::relative(video, folder.parent_path()).begin()->string(), "steamapps");
}

TEST_F(OnScreenTest, WithoutAnOpenerADoubleClickChangesNothingToSee) {
    fs::path nothing = m_work / "empty";
    fs::create_directories(nothing);
    m_program.emplace(launch(make_demo(), {{"PATH", nothing.string()}}));
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    double_click_first_picture();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(find_windows({"--onlyvisible", "--name", "."}), std::vector<std::string>{id})
        << "no box, no other window";
    expect_esc_to_end_the_program_with_0(id);
}

TEST_F(OnScreenTest, WithoutADisplayTheProgramSaysSoOnOneLineAndEndsWith1) {
    fs::path folder = m_work / "Steam" / "Tool";
    install(folder);
    ProcessOptions options;
    options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"KORVANE_DISPLAY", ""}};
    options.capture_errors = true;
    Process program = *Process::start({(folder / "korvane").string()}, options);
    EXPECT_EQ(program.wait(patience), 1);
    const std::string& said = program.output();
    EXPECT_TRUE(said.starts_with("korvane: ")) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

class OnScreenWithWindowManagerTest : public OnScreenTest {
protected:
    bool with_window_manager() const override { return true; }
};

TEST_F(OnScreenWithWindowManagerTest, EscOnTheLoadingWindowClosesItAtOnceWhileTheLoaderWorks) {
    expect_esc_on_the_loading_window_to_close_it_at_once_while_loading();
}

// The box asks the window manager for a dialog's decoration: it may be moved and closed, nothing
// else (the Motif functions MOVE 0x4 and CLOSE 0x20). Openbox still offers to minimise it, since it
// lets no such hint take a button away; desktops that follow the hint show neither button.
TEST_F(OnScreenWithWindowManagerTest, TheOutsideSteamBoxMayOnlyBeMovedAndClosed) {
    fs::path folder = m_work / "Games" / "Tool";
    install(folder);
    start(folder);
    std::optional<std::string> box =
        wait_for_window({"--onlyvisible", "--name", "^信息：$"}, patience);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_NE(window_property(*box, "_MOTIF_WM_HINTS").find("= 0x1, 0x24, "), std::string::npos);
    std::string actions = window_property(*box, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;
    EXPECT_TRUE(press_key_until(
        *box, "Return", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(OnScreenWithWindowManagerTest, MaximiseAndRestoreThroughTheTitleBarButtons) {
    fs::path folder = make_demo();
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    // What the window manager shows are its frames: they are as large as the windows, so the
    // loading window has no decoration either.
    std::vector<ShownWindow> shown = log->shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().geometry, loading_window);

    expect_the_buttons_to_maximise_restore_and_minimise(id, main_window);
    expect_esc_to_end_the_program_with_0(id);
}

// A press in the title bar starts the window manager's move, one on the edge its sizing; the
// program follows: after the sizing the close button stands at the new right edge.
TEST_F(OnScreenWithWindowManagerTest, TheFrameMovesAndSizesTheWindowThroughTheWindowManager) {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    WindowGeometry moved = expect_a_drag_on_the_title_band_to_move_the_window(id, 50, 40);
    ASSERT_FALSE(HasFailure());

    int x = moved.x + moved.width - 2;
    int y = moved.y + 300;
    ASSERT_TRUE(
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"}));
    ASSERT_TRUE(drag_until_following(id, x + 30, y, x + 60, y));
    WindowGeometry sized{moved.x, moved.y, 791 + 60, 544, true};
    ASSERT_TRUE(wait_until([&] { return window_geometry(id) == sized; }, patience));

    // The program lays the window out once it hears of the new size; until then a click there
    // lands on the title bar.
    std::vector<std::string> close = screen_point(sized, sized.width - 29, 4, 24, 24);
    EXPECT_TRUE(wait_until(
        [&] {
            xdotool({"mousemove", "--sync", close[0], close[1], "click", "1"});
            return m_program->wait(1s).has_value();
        },
        patience));
    EXPECT_EQ(exit_status(), 0);
}

} // namespace
} // namespace realwindow
