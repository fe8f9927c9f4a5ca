/*
 * Wraps the X command-line tools (import, xdotool, xwininfo, xprop) as calls that each run the
 * tool to its end through run_tool with the shared patience limit, pass the caller's idle callback
 * along, and turn the tool's text into screenshots, window ids, geometries or yes/no answers.
 * wait_until is the polling loop the others build on: wait_for_window, press_key_until and
 * drag_until_following each repeat an action through it until the screen shows its effect.
 */
#include "realwindow/x_tools.h"

#include "realwindow/patience.h"
#include "realwindow/process.h"

#include <regex>
#include <sstream>
#include <thread>

namespace realwindow {

namespace {

using Clock = std::chrono::steady_clock;

// Finds "label: number" in a tool's text, e.g. "Width: 640" gives 640; the label goes into the
// pattern as it stands, and nothing comes back when it is absent.
std::optional<int> field(const std::string& text, const std::string& label) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(label + R"(:\s*(-?\d+))")))
        return std::nullopt;
    return std::stoi(match[1]);
}

} // namespace

std::uint32_t Screenshot::pixel(int x, int y) const {
    // Rows are packed at 3 bytes a pixel, so in a 10-pixel-wide shot pixel (2,1) starts at byte (1
    // * 10 + 2) * 3 = 36; x and y must lie inside the shot.
    std::size_t at = (std::size_t(y) * width + x) * 3;
    return std::uint32_t(rgb[at]) << 16 | std::uint32_t(rgb[at + 1]) << 8 | rgb[at + 2];
}

// A binary PPM: "P6", the width, the height and the largest value as text, one blank, then
// the pixels.
std::optional<Screenshot> screenshot(const Idle& idle, const std::string& window) {
    ToolResult result =
        run_tool({"import", "-window", window, "-depth", "8", "ppm:-"}, patience, idle);
    std::istringstream header(result.output);
    std::string magic;
    int largest = 0;
    Screenshot shot;
    header >> magic >> shot.width >> shot.height >> largest;
    if (result.status != 0 || magic != "P6" || largest != 255 || shot.width <= 0 ||
        shot.height <= 0)
        return std::nullopt;
    // After the largest value is read, the stream stands just past its digits; the one blank that
    // follows is skipped to reach the first pixel byte.
    std::size_t start = std::size_t(header.tellg()) + 1;
    std::size_t size = std::size_t(shot.width) * shot.height * 3;
    // The output must be exactly header plus pixels, e.g. 3,072,000 pixel bytes for a 1280 x 800
    // screen; a short or long answer gives nothing.
    if (result.output.size() != start + size)
        return std::nullopt;
    shot.rgb.assign(result.output.begin() + std::ptrdiff_t(start), result.output.end());
    return shot;
}

std::vector<std::string> find_windows(const std::vector<std::string>& search, const Idle& idle) {
    std::vector<std::string> argv{"xdotool", "search"};
    argv.insert(argv.end(), search.begin(), search.end());
    ToolResult result = run_tool(argv, patience, idle);
    std::vector<std::string> windows;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // Blank lines are skipped, so a search that matches nothing gives an empty list.
        if (!line.empty())
            windows.push_back(line);
    }
    return windows;
}

std::optional<std::string> wait_for_window(const std::vector<std::string>& search,
                                           std::chrono::milliseconds timeout, const Idle& idle) {
    std::optional<std::string> found;
    wait_until(
        [&] {
            std::vector<std::string> windows = find_windows(search, idle);
            if (!windows.empty())
                found = windows.front();
            return found.has_value();
        },
        timeout, idle);
    return found;
}

std::optional<WindowGeometry> window_geometry(const std::string& window, const Idle& idle) {
    ToolResult result = run_tool({"xwininfo", "-id", window}, patience, idle);
    auto x = field(result.output, "Absolute upper-left X");
    auto y = field(result.output, "Absolute upper-left Y");
    auto width = field(result.output, "Width");
    auto height = field(result.output, "Height");
    // All four fields and a zero status are needed; a window that has gone makes xwininfo fail.
    if (result.status != 0 || !x || !y || !width || !height)
        return std::nullopt;
    bool viewable = result.output.find("IsViewable") != std::string::npos;
    return WindowGeometry{*x, *y, *width, *height, viewable};
}

std::optional<std::string> focused_window(const Idle& idle) {
    ToolResult result = run_tool({"xdotool", "getwindowfocus"}, patience, idle);
    // Only the first line is the id.
    std::string id = result.output.substr(0, result.output.find('\n'));
    if (result.status != 0 || id.empty())
        return std::nullopt;
    return id;
}

bool xdotool(const std::vector<std::string>& arguments, const Idle& idle) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_tool(argv, patience, idle).status == 0;
}

bool press_key_until(const std::string& window, const std::string& key,
                     const std::function<bool()>& done, std::chrono::milliseconds timeout,
                     const Idle& idle) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Each round focuses again and presses again, then gives `done` a second, so the key may
        // reach the window more than once.
        xdotool({"windowfocus", "--sync", window, "key", key}, idle);
        if (wait_until(done, std::chrono::seconds(1), idle))
            return true;
    }
    return false;
}

bool drag_until_following(const std::string& window, int via_x, int via_y, int to_x, int to_y,
                          const Idle& idle) {
    std::optional<WindowGeometry> before = window_geometry(window, idle);
    int step = 0;
    bool following = wait_until(
        [&] {
            // The pointer alternates between via_x and via_x + 1, e.g. 100, 101, 100, so that each
            // poll is a real motion the window manager sees.
            std::string x = std::to_string(via_x + step++ % 2);
            xdotool({"mousemove", "--sync", x, std::to_string(via_y)}, idle);
            return window_geometry(window, idle) != before;
        },
        patience, idle);
    // The button is let go whether or not the window followed, so no drag is left held.
    xdotool({"mousemove", "--sync", std::to_string(to_x), std::to_string(to_y), "mouseup", "1"},
            idle);
    return following;
}

std::string window_property(const std::string& window, const std::string& property,
                            const Idle& idle) {
    return run_tool({"xprop", "-id", window, property}, patience, idle).output;
}

bool window_manager_running() {
    ToolResult result = run_tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, patience);
    // xprop prints "window id" only when a window manager has set this property on the root
    // window.
    return result.status == 0 && result.output.find("window id") != std::string::npos;
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                const Idle& idle) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        // `done` is checked before the deadline, so a condition that already holds returns true
        // even with a zero timeout.
        if (done())
            return true;
        if (Clock::now() > deadline)
            return false;
        if (idle)
            idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace realwindow
