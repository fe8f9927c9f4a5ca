// The built program in real windows on a virtual display, run from demo folders that the test
// makes: what a person at the screen sees and does, and how the program ends.

#include "platform/gfx/png_decoder.h"
#include "realwindow/patience.h"
#include "realwindow/process.h"
#include "realwindow/program_screen.h"
#include "realwindow/virtual_display.h"
#include "realwindow/window_log.h"
#include "realwindow/x_tools.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace realwindow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OnScreenTest : public testing::Test {
protected:
    void SetUp() override {
        m_screen = VirtualDisplay::start();
        ASSERT_TRUE(m_screen) << "Xvfb did not start";
        m_work = fs::temp_directory_path() / ("korvane-realwindow-" + std::to_string(getpid()));
        fs::remove_all(m_work);
        fs::create_directories(m_work / "bin");
        write_stand_in_opener();
        // The pointer stays off every window, so that nothing is drawn hot.
        xdotool({"mousemove", "0", "0"});
    }

    void TearDown() override {
        m_program.reset();
        fs::remove_all(m_work);
    }

    // Records every argument on a line of its own.
    void write_stand_in_opener() {
        fs::path opener = m_work / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' "
                                 "\"$argument\"; done >> '"
                              << (m_work / "opened.txt").string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    std::vector<std::string> opened() {
        std::vector<std::string> lines;
        std::istringstream text(read_file(m_work / "opened.txt"));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    // A demo Steam folder; returns its program folder, with the program in it.
    fs::path make_demo() {
        ToolResult made = run_tool(
            {KORVANE_MAKE_DEMO, "--items", "12", "--seconds", "2", m_work.string()}, patience);
        EXPECT_EQ(made.status, 0);
        fs::path folder = made.output.substr(0, made.output.find('\n'));
        install(folder);
        return folder;
    }

    // The program folder is the program file's own folder.
    static void install(const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(KORVANE_PROGRAM, folder / "korvane", fs::copy_options::overwrite_existing);
    }

    // The stand-in opener comes first on the PATH, unless another PATH is given.
    void start(const fs::path& folder, std::optional<std::string> path = std::nullopt) {
        ProcessOptions options;
        options.environment["PATH"] =
            path.value_or((m_work / "bin").string() + ":" + std::getenv("PATH"));
        options.capture_errors = true;
        m_program.emplace(*Process::start({(folder / "korvane").string()}, options));
    }

    // Every ending is clean: the toolkit has nothing to warn about on the way out.
    std::optional<int> exit_status(std::chrono::milliseconds timeout = patience) {
        std::optional<int> status = m_program->wait(timeout);
        const std::string& said = m_program->collect_output();
        for (const char* complaint : {"-WARNING", "-CRITICAL", "GLib"})
            EXPECT_EQ(said.find(complaint), std::string::npos) << said;
        return status;
    }

    std::string wait_for_main_window() {
        std::optional<std::string> id =
            wait_for_window({"--onlyvisible", "--name", "^Korvane$"}, patience);
        EXPECT_TRUE(id) << "the main window never appeared";
        return id.value_or("");
    }

    // The headless display's rendering of the shown main window in the same folder.
    std::optional<gfx::Bitmap> headless_main_window(const fs::path& folder) {
        fs::path png = m_work / "headless.png";
        ProcessOptions options;
        options.environment = {{"KORVANE_DISPLAY", "headless"},
                               {"KORVANE_SCREENSHOT", png.string()}};
        options.capture_output = false;
        Process headless = *Process::start({(folder / "korvane").string()}, options);
        EXPECT_EQ(headless.wait(patience), 0);
        std::string bytes = read_file(png);
        return gfx::decode_png({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }

    std::unique_ptr<VirtualDisplay> m_screen;
    fs::path m_work;
    std::optional<Process> m_program;
};

// Both displays show the surface that the runtime painted, so the screen must match the
// headless rendering exactly: no tolerance.
TEST_F(OnScreenTest, LoadingWindowFirstThenTheMainWindowAsTheHeadlessDisplayDrawsIt) {
    fs::path folder = make_demo();
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(window_geometry(id), main_window);

    std::vector<ShownWindow> shown;
    wait_until(
        [&] {
            shown = log->shown();
            return !shown.empty() && shown.back().geometry == main_window;
        },
        patience);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].geometry, loading_window) << "the loading window comes first";
    EXPECT_TRUE(shown[0].gone) << "and is gone before the main window shows";
    EXPECT_EQ(shown.back().geometry, main_window);
    EXPECT_EQ(shown.size(), 2u) << "no other window shows";

    std::optional<gfx::Bitmap> expected = headless_main_window(folder);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->size(), (gfx::Size{791, 544}));
    int differing = -1;
    wait_until(
        [&] {
            std::optional<Screenshot> screen = screenshot();
            differing = screen ? differing_pixels(*screen, main_window, *expected) : -1;
            return differing == 0;
        },
        patience);
    EXPECT_EQ(differing, 0);
}

TEST_F(OnScreenTest, EscOnTheMainWindowEndsTheProgramWithExitCode0) {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    // Esc with Ctrl, Shift or Alt is another key.
    ASSERT_TRUE(
        xdotool({"windowfocus", "--sync", id, "key", "ctrl+Escape", "shift+Escape", "alt+Escape"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(m_program->running());
    bool ended = press_key_until(
        id, "Escape", [&] { return !m_program->running(); }, patience);
    EXPECT_TRUE(ended);
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(OnScreenTest, TheCloseButtonEndsTheProgramWithExitCode0) {
    start(make_demo());
    ASSERT_FALSE(wait_for_main_window().empty());
    std::vector<std::string> close = screen_point(main_window, 762, 4, 24, 24);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", close[0], close[1], "click", "1"}));
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(OnScreenTest, OutsideSteamTheBoxSaysSoAndTheProgramEndsWithoutRememberingAPath) {
    fs::path folder = m_work / "Games" / "Tool";
    install(folder);
    start(folder);
    std::optional<std::string> box =
        wait_for_window({"--onlyvisible", "--name", "信息："}, patience);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_NE(window_property(*box, "_NET_WM_NAME").find("\"信息：\""), std::string::npos);
    EXPECT_TRUE(m_program->running()) << "the program waits for the answer";
    // The error icon, red, left of the text.
    std::optional<Screenshot> shot = screenshot({}, *box);
    ASSERT_TRUE(shot);
    int red = 0;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width / 3; ++x) {
            std::uint32_t rgb = shot->pixel(x, y);
            red += (rgb >> 16) > 0xB0 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
        }
    }
    EXPECT_GT(red, 200) << "no error icon";
    EXPECT_TRUE(press_key_until(
        *box, "Return", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
    EXPECT_FALSE(fs::exists(folder / "lumora路径.txt"));
}

TEST_F(OnScreenTest, ADoubleClickOnAnItemHandsItsVideoToTheOpener) {
    fs::path folder = make_demo();
    start(folder);
    ASSERT_FALSE(wait_for_main_window().empty());
    std::vector<std::string> picture = first_picture();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", picture[0], picture[1], "click", "--repeat", "2",
                         "--delay", "80", "1"}));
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
    start(make_demo(), nothing.string());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    std::vector<std::string> picture = first_picture();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", picture[0], picture[1], "click", "--repeat", "2",
                         "--delay", "80", "1"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(find_windows({"--onlyvisible", "--name", "."}), std::vector<std::string>{id})
        << "no box, no other window";
    EXPECT_TRUE(press_key_until(
        id, "Escape", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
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
    void SetUp() override {
        OnScreenTest::SetUp();
        if (!HasFatalFailure() && !m_screen->start_window_manager())
            GTEST_SKIP() << "no window manager (openbox) on the virtual display";
    }
};

TEST_F(OnScreenWithWindowManagerTest, MaximiseAndRestoreThroughTheTitleBarButtons) {
    fs::path folder = make_demo();
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience));
    EXPECT_NE(window_property(id, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"), std::string::npos)
        << "the window manager adds no frame";
    // What the window manager shows are its frames: they are as large as the windows, so the
    // loading window has no decoration either.
    std::vector<ShownWindow> shown = log->shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().geometry, loading_window);

    const WindowGeometry work_area{0, 0, 1280, 800, true};
    std::vector<std::string> maximize = screen_point(main_window, 728, 4, 24, 24);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", maximize[0], maximize[1], "click", "1"}));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == work_area; }, patience));
    EXPECT_NE(window_property(id, "_NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_HORZ"),
              std::string::npos);

    // The button keeps its distance from the right edge.
    std::vector<std::string> restore = screen_point(work_area, 1280 - 63, 4, 24, 24);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", restore[0], restore[1], "click", "1"}));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience));
    EXPECT_EQ(window_property(id, "_NET_WM_STATE").find("MAXIMIZED"), std::string::npos);

    // Minimised by its button, back through the window manager where it was.
    std::vector<std::string> minimize = screen_point(main_window, 696, 4, 24, 24);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", minimize[0], minimize[1], "click", "1"}));
    EXPECT_TRUE(
        wait_until([&] { return !window_geometry(id).value_or(main_window).viewable; }, patience));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", id}));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience));

    EXPECT_TRUE(press_key_until(
        id, "Escape", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
}

// A press in the title bar starts the window manager's move, one on the edge its sizing; the
// program follows: after the sizing the close button stands at the new right edge.
TEST_F(OnScreenWithWindowManagerTest, TheFrameMovesAndSizesTheWindowThroughTheWindowManager) {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience));

    int x = main_window.x + 400;
    int y = main_window.y + 15;
    ASSERT_TRUE(
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"}));
    ASSERT_TRUE(drag_until_following(id, x + 30, y + 20, x + 50, y + 40));
    WindowGeometry moved{main_window.x + 50, main_window.y + 40, 791, 544, true};
    ASSERT_TRUE(wait_until([&] { return window_geometry(id) == moved; }, patience));

    x = moved.x + moved.width - 2;
    y = moved.y + 300;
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
