#include "realwindow/program_on_screen.h"

#include "platform/gfx/png_decoder.h"
#include "realwindow/program_screen.h"
#include "realwindow/window_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace realwindow {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int red_pixels(const Screenshot& shot) {
    int red = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            std::uint32_t pixel = shot.pixel(x, y);
            int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            red += r > 160 && g < 90 && b < 90;
        }
    }
    return red;
}

void ProgramOnScreenTest::start_screen(bool with_window_manager) {
    m_screen = VirtualDisplay::start();
    ASSERT_TRUE(m_screen) << "Xvfb did not start";
    if (with_window_manager) {
        ASSERT_TRUE(m_screen->start_window_manager()) << "no window manager (openbox)";
    }
    m_work = fs::temp_directory_path() / ("korvane-realwindow-" + std::to_string(getpid()));
    fs::remove_all(m_work);
    fs::create_directories(m_work);
    // The pointer stays off every window, so that nothing is drawn hot.
    xdotool({"mousemove", "0", "0"});
}

void ProgramOnScreenTest::TearDown() {
    m_program.reset();
    if (!m_work.empty())
        fs::remove_all(m_work);
}

// Each item's preview takes the maker about 10 ms on a quiet machine.
fs::path ProgramOnScreenTest::make_demo(int items) {
    ToolResult made = run_tool({KORVANE_MAKE_DEMO, "--items", std::to_string(items), "--seconds",
                                "2", (m_work / "demo").string()},
                               patience + items * 50ms);
    EXPECT_EQ(made.status, 0);
    fs::path folder = made.output.substr(0, made.output.find('\n'));
    install(folder);
    return folder;
}

std::optional<int> ProgramOnScreenTest::exit_status(std::chrono::milliseconds timeout) {
    return m_program->wait(timeout);
}

std::string ProgramOnScreenTest::wait_for_main_window() {
    std::optional<std::string> id =
        wait_for_window({"--onlyvisible", "--name", "^Korvane$"}, patience);
    EXPECT_TRUE(id) << "the main window never appeared";
    if (id) {
        EXPECT_TRUE(wait_until([&] { return window_geometry(*id) == main_window; }, patience));
    }
    return id.value_or("");
}

std::optional<gfx::Bitmap> ProgramOnScreenTest::headless_main_window(const fs::path& folder) {
    fs::path png = m_work / "headless.png";
    Process headless = launch(
        folder, {{"KORVANE_DISPLAY", "headless"}, {"KORVANE_SCREENSHOT", program_path(png)}});
    EXPECT_EQ(headless.wait(patience), 0);
    std::string bytes = read_file(png);
    return gfx::decode_png({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::vector<std::string> ProgramOnScreenTest::opened() const {
    std::vector<std::string> lines;
    std::istringstream text(read_file(opened_file()));
    for (std::string line; std::getline(text, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void ProgramOnScreenTest::click(const std::vector<std::string>& point) {
    ASSERT_TRUE(xdotool({"mousemove", "--sync", point[0], point[1], "click", "1"}));
}

void ProgramOnScreenTest::double_click_first_picture() {
    std::vector<std::string> picture = first_picture();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", picture[0], picture[1], "click", "--repeat", "2",
                         "--delay", "80", "1"}));
}

// Both displays show the surface that the runtime painted, text included, so the screen must
// match the headless rendering exactly: no tolerance.
void ProgramOnScreenTest::
    expect_loading_window_first_then_the_main_window_as_the_headless_display_draws_it() {
    fs::path folder = make_demo();
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    ASSERT_FALSE(wait_for_main_window().empty());

    // Under a window manager what shows are its frames: they are as large as the windows, so the
    // loading window has no decoration either.
    std::vector<ShownWindow> shown;
    auto first = [&](const WindowGeometry& geometry) {
        return std::find_if(shown.begin(), shown.end(),
                            [&](const ShownWindow& window) { return window.geometry == geometry; });
    };
    wait_until(
        [&] {
            shown = log->shown();
            return first(main_window) != shown.end();
        },
        patience);
    auto loading = first(loading_window);
    ASSERT_NE(loading, shown.end()) << "no loading window";
    EXPECT_LT(loading, first(main_window)) << "the loading window comes first";
    EXPECT_TRUE(loading->gone) << "and is gone";
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const ShownWindow& window) {
        return window.geometry == loading_window || window.geometry == main_window;
    })) << "no other window shows";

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

// The loading window takes the focus when it shows, as every window of the program does, so a
// single Esc closes it without a click. Thousands of previews keep the loader at work meanwhile:
// the loading window is gone before the main window shows, which then shows the whole list and
// ends the program on Esc.
void ProgramOnScreenTest::expect_esc_on_the_loading_window_to_close_it_at_once_while_loading() {
    fs::path folder = make_demo(3000);
    std::unique_ptr<WindowLog> log = WindowLog::start();
    ASSERT_TRUE(log) << "xev did not start";
    start(folder);
    ASSERT_TRUE(wait_until(
        [] {
            std::optional<std::string> focused = focused_window();
            return focused && window_geometry(*focused) == loading_window;
        },
        patience))
        << "the loading window never takes the focus";
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    auto loading_shown = [&] {
        std::vector<ShownWindow> shown = log->shown();
        return std::any_of(shown.begin(), shown.end(), [](const ShownWindow& window) {
            return window.geometry == loading_window && !window.gone;
        });
    };
    ASSERT_TRUE(wait_until([&] { return !loading_shown(); }, patience))
        << "the loading window stays";
    EXPECT_TRUE(find_windows({"--onlyvisible", "--name", "^Korvane$"}).empty())
        << "the loader had ended: the loading window may have gone by its hand";
    expect_esc_to_end_the_program_with_0(wait_for_main_window());
}

void ProgramOnScreenTest::expect_esc_on_the_main_window_to_end_the_program_with_0() {
    start(make_demo());
    std::string id = wait_for_main_window();
    ASSERT_FALSE(id.empty());
    // Esc with Ctrl, Shift or Alt is another key.
    ASSERT_TRUE(
        xdotool({"windowfocus", "--sync", id, "key", "ctrl+Escape", "shift+Escape", "alt+Escape"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(m_program->running());
    expect_esc_to_end_the_program_with_0(id);
}

void ProgramOnScreenTest::expect_the_close_button_to_end_the_program_with_0() {
    start(make_demo());
    ASSERT_FALSE(wait_for_main_window().empty());
    click(screen_point(main_window, 762, 4, 24, 24));
    EXPECT_EQ(exit_status(), 0);
}

void ProgramOnScreenTest::expect_outside_steam_the_box_and_an_end_with_0_remembering_no_path(
    int least_red_pixels) {
    fs::path folder = m_work / "Games" / "Tool";
    install(folder);
    start(folder);
    std::optional<std::string> box =
        wait_for_window({"--onlyvisible", "--name", "^信息：$"}, patience);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_NE(window_property(*box, "_NET_WM_NAME").find("\"信息：\""), std::string::npos);
    // The error icon, once the box is drawn.
    std::optional<Screenshot> pixels;
    wait_until(
        [&] {
            pixels = screenshot({}, *box);
            return pixels && red_pixels(*pixels) > least_red_pixels;
        },
        patience);
    ASSERT_TRUE(pixels);
    EXPECT_GT(red_pixels(*pixels), least_red_pixels) << "no error icon";
    EXPECT_TRUE(m_program->running()) << "the program waits for the answer";
    EXPECT_TRUE(press_key_until(
        *box, "Return", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
    EXPECT_FALSE(fs::exists(folder / "lumora路径.txt"));
}

// A press in the title band starts the window manager's move; the program follows. Under Wine the
// move may start from where the pointer is when the window manager takes it over rather than from
// the press, so the pointer stays within a few pixels of the press until the window follows, and
// the window may end up that far from the exact distance.
WindowGeometry
ProgramOnScreenTest::expect_a_drag_on_the_title_band_to_move_the_window(const std::string& id,
                                                                        int right, int down) {
    std::optional<WindowGeometry> before = window_geometry(id);
    if (!before) {
        ADD_FAILURE() << "no window " << id;
        return {};
    }
    int x = before->x + 400;
    int y = before->y + 15;
    EXPECT_TRUE(
        xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"}));
    EXPECT_TRUE(drag_until_following(id, x + 2, y + 2, x + right, y + down));
    constexpr int slack = 3;
    std::optional<WindowGeometry> moved;
    EXPECT_TRUE(wait_until(
        [&] {
            moved = window_geometry(id);
            return moved && std::abs(moved->x - before->x - right) <= slack &&
                   std::abs(moved->y - before->y - down) <= slack &&
                   moved->width == before->width && moved->height == before->height;
        },
        patience))
        << "moved by " << (moved ? moved->x - before->x : 0) << ", "
        << (moved ? moved->y - before->y : 0);
    return moved.value_or(WindowGeometry{});
}

// The window manager adds no frame; "大" maximises to the work area, "中" restores and centres,
// "小" minimises.
void ProgramOnScreenTest::expect_the_buttons_to_maximise_restore_and_minimise(
    const std::string& id, const WindowGeometry& at) {
    EXPECT_NE(window_property(id, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"), std::string::npos)
        << "the window manager adds no frame";
    const WindowGeometry work_area{0, 0, VirtualDisplay::width, VirtualDisplay::height, true};
    click(screen_point(at, 728, 4, 24, 24));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == work_area; }, patience));
    if (window_manager_maximises()) {
        EXPECT_NE(window_property(id, "_NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_HORZ"),
                  std::string::npos);
    }
    // The button keeps its distance from the right edge.
    click(screen_point(work_area, work_area.width - 63, 4, 24, 24));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience))
        << "restored and centred";
    EXPECT_EQ(window_property(id, "_NET_WM_STATE").find("MAXIMIZED"), std::string::npos);

    click(screen_point(main_window, 696, 4, 24, 24));
    EXPECT_TRUE(
        wait_until([&] { return !window_geometry(id).value_or(main_window).viewable; }, patience));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", id}));
    EXPECT_TRUE(wait_until([&] { return window_geometry(id) == main_window; }, patience));
}

void ProgramOnScreenTest::expect_esc_to_end_the_program_with_0(const std::string& main_window_id) {
    ASSERT_FALSE(main_window_id.empty());
    EXPECT_TRUE(press_key_until(
        main_window_id, "Escape", [&] { return !m_program->running(); }, patience));
    EXPECT_EQ(exit_status(), 0);
}

} // namespace realwindow
