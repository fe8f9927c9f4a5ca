// The Windows program, korvane.exe, in real windows under 64-bit Wine on a virtual display with a
// window manager: what a person at the screen sees and does, and how the program ends. The
// Windows build to take it from is named by KORVANE_WINDOWS_BUILD (scripts/test-windows.sh does);
// without it the tests are skipped.

#include "platform/gfx/png_decoder.h"
#include "realwindow/patience.h"
#include "realwindow/process.h"
#include "realwindow/program_screen.h"
#include "realwindow/virtual_display.h"
#include "realwindow/window_log.h"
#include "realwindow/x_tools.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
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

// A file of this system as a Windows program under Wine names it.
std::string wine_path(const fs::path& path) {
    std::string name = path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return "Z:" + name;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The Wine prefix of the Windows build, as each test's own: a test's Wine runs on its own display,
// so it needs a Wine server of its own. The prefix's files are shared (hard links), its registry
// is copied, since the test changes it.
bool copy_prefix(const fs::path& from, const fs::path& to) {
    if (run_tool({"cp", "-al", from.string(), to.string()}, patience).status != 0)
        return false;
    for (const char* hive : {"system.reg", "user.reg", "userdef.reg"}) {
        fs::remove(to / hive);
        std::error_code error;
        fs::copy_file(from / hive, to / hive, error);
        if (error)
            return false;
    }
    return true;
}

// A text as a value of a registry file names it.
std::string reg_string(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '\\' || c == '"' ? std::string{'\\', c} : std::string(1, c);
    return quoted + "\"";
}

// The shell's "open" of a video and of a folder starts a stand-in that appends a line naming
// what it was asked to open, so that the test sees what reached the shell.
std::string opener_associations(const fs::path& log) {
    auto command = [&](const std::string& what) {
        return reg_string("C:\\windows\\system32\\cmd.exe /c echo " + what + " %1>>" +
                          wine_path(log));
    };
    std::ostringstream reg;
    reg << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_CLASSES_ROOT\\.mp4]\r\n@=\"KorvaneTestVideo\"\r\n\r\n"
        << "[HKEY_CLASSES_ROOT\\KorvaneTestVideo\\shell\\open\\command]\r\n@=" << command("video")
        << "\r\n\r\n";
    for (const char* kind : {"Folder", "Directory"})
        reg << "[HKEY_CLASSES_ROOT\\" << kind
            << "\\shell\\open\\command]\r\n@=" << command("folder") << "\r\n\r\n";
    return reg.str();
}

class WineScreenTest : public testing::Test {
protected:
    void SetUp() override {
        fs::path build = environment("KORVANE_WINDOWS_BUILD");
        if (build.empty())
            GTEST_SKIP() << "no Windows build named (KORVANE_WINDOWS_BUILD)";
        m_program_file = build / "bin" / "korvane.exe";
        m_wine = fs::path(environment("KORVANE_SOURCE_DIR")) / "scripts" / "wine.sh";
        ASSERT_TRUE(fs::exists(m_program_file)) << m_program_file;
        m_screen = VirtualDisplay::start();
        ASSERT_TRUE(m_screen) << "Xvfb did not start";
        ASSERT_TRUE(m_screen->start_window_manager()) << "no window manager (openbox)";
        m_work = fs::temp_directory_path() / ("korvane-wine-" + std::to_string(getpid()));
        fs::remove_all(m_work);
        fs::create_directories(m_work);
        m_prefix = m_work / "wine";
        ASSERT_TRUE(copy_prefix(build / "wine", m_prefix)) << "no Wine prefix in " << build;
        std::ofstream(m_prefix / "opener.reg", std::ios::binary)
            << opener_associations(m_work / "opened.txt");
        ASSERT_EQ(wine({"regedit", "/S", wine_path(m_prefix / "opener.reg")}), 0);
        // The pointer stays off every window, so that nothing is drawn hot.
        xdotool({"mousemove", "0", "0"});
    }

    void TearDown() override {
        m_program.reset();
        if (!m_prefix.empty()) {
            ProcessOptions options;
            options.environment["WINEPREFIX"] = m_prefix.string();
            run_tool({"/usr/lib/wine/wineserver", "-k"}, patience, {}, options);
        }
        if (!m_work.empty())
            fs::remove_all(m_work);
    }

    // Runs a Windows program of the prefix to its end; its exit status.
    int wine(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{m_wine.string(), m_prefix.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run_tool(argv, patience).status;
    }

    std::vector<std::string> opened() {
        std::vector<std::string> lines;
        std::istringstream text(read_file(m_work / "opened.txt"));
        for (std::string line; std::getline(text, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // A demo Steam folder; returns its program folder, with the program in it.
    fs::path make_demo(int items = 12) {
        ToolResult made = run_tool({KORVANE_MAKE_DEMO, "--items", std::to_string(items),
                                    "--seconds", "2", (m_work / "demo").string()},
                                   patience);
        EXPECT_EQ(made.status, 0);
        fs::path folder = made.output.substr(0, made.output.find('\n'));
        install(folder);
        return folder;
    }

    void install(const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(m_program_file, folder / "korvane.exe", fs::copy_options::overwrite_existing);
    }

    Process start_program(const fs::path& folder, std::map<std::string, std::string> environment) {
        ProcessOptions options;
        options.environment = std::move(environment);
        options.capture_output = false;
        return *Process::start(
            {m_wine.string(), m_prefix.string(), (folder / "korvane.exe").string()}, options);
    }

    void start(const fs::path& folder) { m_program.emplace(start_program(folder, {})); }

    std::optional<int> exit_status(std::chrono::milliseconds timeout = patience) {
        return m_program->wait(timeout);
    }

    std::string wait_for_main_window() {
        std::optional<std::string> id =
            wait_for_window({"--onlyvisible", "--name", "^Korvane$"}, patience);
        EXPECT_TRUE(id) << "the main window never appeared";
        if (id) {
            EXPECT_TRUE(wait_until([&] { return window_geometry(*id) == main_window; }, patience));
        }
        return id.value_or("");
    }

    // The headless display's rendering of the shown main window in the same folder, by the same
    // program.
    std::optional<gfx::Bitmap> headless_main_window(const fs::path& folder) {
        fs::path png = m_work / "headless.png";
        Process headless = start_program(
            folder, {{"KORVANE_DISPLAY", "headless"}, {"KORVANE_SCREENSHOT", wine_path(png)}});
        EXPECT_EQ(headless.wait(patience), 0);
        std::string bytes = read_file(png);
        return gfx::decode_png({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }

    void click(const std::vector<std::string>& point) {
        ASSERT_TRUE(xdotool({"mousemove", "--sync", point[0], point[1], "click", "1"}));
    }

    std::unique_ptr<VirtualDisplay> m_screen;
    fs::path m_program_file;
    fs::path m_wine;
    fs::path m_work;
    fs::path m_prefix;
    std::optional<Process> m_program;
};

// Both displays show the surface that the runtime painted, text included, so the screen must
// match the headless rendering exactly.
TEST_F(WineScreenTest, LoadingWindowFirstThenTheMainWindowAsTheHeadlessDisplayDrawsIt) {
    fs::path folder = make_demo();
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    EXPECT_NE(window_property(id, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"), std::string::npos)
        << "the window manager adds no frame";

    // What the window manager shows are its frames: they are as large as the windows, so the
    // loading window has no decoration either.
    std::vector<ShownWindow> shown = log->shown();
    auto first_loading = std::find_if(shown.begin(), shown.end(), [](const ShownWindow& w) {
        return w.geometry == loading_window;
    });
    auto first_main = std::find_if(shown.begin(), shown.end(),
                                   [](const ShownWindow& w) { return w.geometry == main_window; });
    ASSERT_NE(first_loading, shown.end()) << "no loading window";
    EXPECT_LT(first_loading, first_main) << "the loading window comes first";
    EXPECT_TRUE(first_loading->gone) << "and is gone";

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
    std::printf("differing pixels against the headless rendering: %d\n", differing);
}

// The loading window takes the focus when it shows: Esc closes it without a click, while the
// loader goes on and shows the main window.
TEST_F(WineScreenTest, EscOnTheLoadingWindowClosesItAtOnceAndTheProgramGoesOn) {
    fs::path folder = make_demo(600);
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    auto loading_shown = [&] {
        for (const ShownWindow& window : log->shown())
            if (window.geometry == loading_window && !window.gone)
                return true;
        return false;
    };
    ASSERT_TRUE(wait_until(loading_shown, patience)) << "no loading window";
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(wait_until([&] { return !loading_shown(); }, patience))
        << "the loading window stays";
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(press_key_until(
        id, "Escape", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(WineScreenTest, EscOnTheMainWindowEndsTheProgramWithExitCode0) {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    // Esc with Ctrl, Shift or Alt is another key.
    ASSERT_TRUE(
        xdotool({"windowfocus", "--sync", id, "key", "ctrl+Escape", "shift+Escape", "alt+Escape"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(m_program->running());
    EXPECT_TRUE(press_key_until(
        id, "Escape", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(WineScreenTest, TheCloseButtonEndsTheProgramWithExitCode0) {
    start(make_demo());
    ASSERT_FALSE(wait_for_main_window().empty());
    click(screen_point(main_window, 762, 4, 24, 24));
    EXPECT_EQ(exit_status(), 0);
}

// The error icon is a red disc.
int red_pixels(const Screenshot& box) {
    int red = 0;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            std::uint32_t pixel = box.pixel(x, y);
            int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            if (r > 160 && g < 90 && b < 90)
                ++red;
        }
    return red;
}

TEST_F(WineScreenTest, OutsideSteamTheBoxSaysSoAndTheProgramEndsWithoutRememberingAPath) {
    fs::path folder = m_work / "Games" / "Tool";
    install(folder);
    start(folder);
    std::optional<std::string> box =
        wait_for_window({"--onlyvisible", "--name", "^信息：$"}, patience);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_NE(window_property(*box, "_NET_WM_NAME").find("\"信息：\""), std::string::npos);
    std::optional<Screenshot> pixels;
    wait_until(
        [&] {
            pixels = screenshot({}, *box);
            return pixels && red_pixels(*pixels) > 50;
        },
        patience);
    ASSERT_TRUE(pixels);
    EXPECT_GT(red_pixels(*pixels), 50) << "no error icon";
    EXPECT_TRUE(m_program->running()) << "the program waits for the answer";
    EXPECT_TRUE(press_key_until(
        *box, "Return", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
    EXPECT_FALSE(fs::exists(folder / "lumora路径.txt"));
}

// A double-click opens the item's video; its "位置" opens the folder that holds it.
TEST_F(WineScreenTest, TheListHandsTheShellTheVideoAndItsFolder) {
    fs::path folder = make_demo();
    start(folder);
    ASSERT_FALSE(wait_for_main_window().empty());
    std::vector<std::string> picture = first_picture();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", picture[0], picture[1], "click", "--repeat", "2",
                         "--delay", "80", "1"}));
    ASSERT_TRUE(wait_until([&] { return !opened().empty(); }, patience)) << "nothing was opened";
    click(screen_point(main_window, 8 + 155, 32 + 90, 35, 18));
    ASSERT_TRUE(wait_until([&] { return opened().size() >= 2; }, patience)) << "no folder opened";
    std::vector<std::string> lines = opened();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_TRUE(lines[0].starts_with("video Z:\\")) << lines[0];
    ASSERT_TRUE(lines[1].starts_with("folder Z:\\")) << lines[1];
    std::string video = lines[0].substr(6);
    std::string video_folder = lines[1].substr(7);
    EXPECT_TRUE(video.ends_with(".mp4")) << video;
    EXPECT_EQ(video.substr(0, video.rfind('\\')), video_folder);
    std::string steam = wine_path(folder.parent_path()) + "\\steamapps\\";
    EXPECT_TRUE(video.starts_with(steam)) << video;
}

// A drag on the title band moves the window, and the program follows: its buttons are where the
// window now stands. "大" maximises to the work area, "中" restores and centres, "小" minimises.
TEST_F(WineScreenTest, TheTitleBandMovesTheWindowAndItsButtonsChangeItsState) {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());

    int x = main_window.x + 400;
    int y = main_window.y + 15;
    ASSERT_TRUE(
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"}));
    ASSERT_TRUE(drag_until_following(id, x + 30, y + 20, x + 50, y + 40));
    WindowGeometry moved{main_window.x + 50, main_window.y + 40, 791, 544, true};
    ASSERT_TRUE(wait_until([&] { return window_geometry(id) == moved; }, patience));

    const WindowGeometry work_area{0, 0, 1280, 800, true};
    click(screen_point(moved, 728, 4, 24, 24));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == work_area; }, patience));
    // The button keeps its distance from the right edge.
    click(screen_point(work_area, 1280 - 63, 4, 24, 24));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience))
        << "restored and centred";

    click(screen_point(main_window, 696, 4, 24, 24));
    EXPECT_TRUE(
        wait_until([&] { return !window_geometry(id).value_or(main_window).viewable; }, patience));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", id}));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience));

    EXPECT_TRUE(press_key_until(
        id, "Escape", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
}

} // namespace
} // namespace realwindow
