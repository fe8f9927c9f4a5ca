// The Windows program, korvane.exe, in real windows under 64-bit Wine on a virtual display with a
// window manager: what a person at the screen sees and does, and how the program ends. The
// Windows build to take it from is named by KORVANE_WINDOWS_BUILD (scripts/test-windows.sh does);
// without it the tests are skipped.

#include "realwindow/program_on_screen.h"
#include "realwindow/program_screen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace realwindow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

class WineScreenTest : public ProgramOnScreenTest {
protected:
    void SetUp() override {
        fs::path build = environment("KORVANE_WINDOWS_BUILD");
        if (build.empty())
            GTEST_SKIP() << "no Windows build named (KORVANE_WINDOWS_BUILD)";
        m_program_file = build / "bin" / "korvane.exe";
        m_wine = fs::path(environment("KORVANE_SOURCE_DIR")) / "scripts" / "wine.sh";
        ASSERT_TRUE(fs::exists(m_program_file)) << m_program_file;
        start_screen(true);
        if (HasFatalFailure())
            return;
        m_prefix = m_work / "wine";
        ASSERT_TRUE(copy_prefix(build / "wine", m_prefix)) << "no Wine prefix in " << build;
        std::ofstream(m_prefix / "opener.reg", std::ios::binary)
            << opener_associations(opened_file());
        ASSERT_EQ(wine({"regedit", "/S", wine_path(m_prefix / "opener.reg")}), 0);
    }

    void TearDown() override {
        m_program.reset();
        if (!m_prefix.empty()) {
            ProcessOptions options;
            options.environment["WINEPREFIX"] = m_prefix.string();
            run_tool({"/usr/lib/wine/wineserver", "-k"}, patience, {}, options);
        }
        ProgramOnScreenTest::TearDown();
    }

    // Runs a Windows program of the prefix to its end; its exit status.
    int wine(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{m_wine.string(), m_prefix.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run_tool(argv, patience).status;
    }

    void install(const fs::path& folder) override {
        fs::create_directories(folder);
        fs::copy_file(m_program_file, folder / "korvane.exe", fs::copy_options::overwrite_existing);
    }

    Process launch(const fs::path& folder, const Environment& environment) override {
        ProcessOptions options;
        options.environment = environment;
        options.capture_output = false;
        return *Process::start(
            {m_wine.string(), m_prefix.string(), (folder / "korvane.exe").string()}, options);
    }

    std::string program_path(const fs::path& path) const override { return wine_path(path); }
    // Wine sizes a window without a caption to the work area itself.
    bool window_manager_maximises() const override { return false; }

    fs::path m_program_file;
    fs::path m_wine;
    fs::path m_prefix;
};

TEST_F(WineScreenTest, LoadingWindowFirstThenTheMainWindowAsTheHeadlessDisplayDrawsIt) {
    expect_loading_window_first_then_the_main_window_as_the_headless_display_draws_it();
}

TEST_F(WineScreenTest, EscOnTheLoadingWindowClosesItAtOnceWhileTheLoaderWorks) {
    expect_esc_on_the_loading_window_to_close_it_at_once_while_loading();
}

TEST_F(WineScreenTest, EscOnTheMainWindowEndsTheProgramWithExitCode0) {
    expect_esc_on_the_main_window_to_end_the_program_with_0();
}

TEST_F(WineScreenTest, TheCloseButtonEndsTheProgramWithExitCode0) {
    expect_the_close_button_to_end_the_program_with_0();
}

TEST_F(WineScreenTest, OutsideSteamTheBoxSaysSoAndTheProgramEndsWithoutRememberingAPath) {
    expect_outside_steam_the_box_and_an_end_with_0_remembering_no_path(50);
}

// A double-click opens the item's video; its "位置" opens the folder that holds it.
TEST_F(WineScreenTest, TheListHandsTheShellTheVideoAndItsFolder) {
    fs::path folder = make_demo();
    start(folder);
    ASSERT_FALSE(wait_for_main_window().empty());
    double_click_first_picture();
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
// window now stands.
TEST_F(WineScreenTest, TheTitleBandMovesTheWindowAndItsButtonsChangeItsState) {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    WindowGeometry moved = expect_a_drag_on_the_title_band_to_move_the_window(id, 50, 40);
    ASSERT_FALSE(HasFailure());
    expect_the_buttons_to_maximise_restore_and_minimise(id, moved);
    expect_esc_to_end_the_program_with_0(id);
}

} // namespace
} // namespace realwindow
