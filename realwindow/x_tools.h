#pragma once

// The X tools that look at the virtual screen and play the user at it. Each tool runs to its end
// while `idle` keeps the caller's own event loop going, since a window under test must go on
// answering the display meanwhile. Window ids are the tools' decimal numbers.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace realwindow {

using Idle = std::function<void()>;

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel, rows packed

    std::uint32_t pixel(int x, int y) const; // 0xRRGGBB
};

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The whole screen, or one window's contents.
std::optional<Screenshot> screenshot(const Idle& idle = {}, const std::string& window = "root");

// `xdotool search` with these arguments (e.g. {"--onlyvisible", "--name", "^Korvane$"}).
std::vector<std::string> find_windows(const std::vector<std::string>& search,
                                      const Idle& idle = {});
// Searches again until a window turns up or `timeout` passes.
std::optional<std::string> wait_for_window(const std::vector<std::string>& search,
                                           std::chrono::milliseconds timeout,
                                           const Idle& idle = {});

std::optional<WindowGeometry> window_geometry(const std::string& window, const Idle& idle = {});

// The window that has the keyboard focus; nothing when none of the screen's windows has it.
std::optional<std::string> focused_window(const Idle& idle = {});

// Runs xdotool with these arguments; true when it succeeded.
bool xdotool(const std::vector<std::string>& arguments, const Idle& idle = {});

// Focuses the window and presses the key, again and again, until `done` holds or `timeout`
// passes; tells whether it holds. A window that has only just appeared may miss the first press.
bool press_key_until(const std::string& window, const std::string& key,
                     const std::function<bool()>& done, std::chrono::milliseconds timeout,
                     const Idle& idle = {});

// With the button held on `window`, after a window manager's move or sizing was asked for: the
// window manager takes the pointer over at its own pace, so the pointer keeps moving near `via`
// until the window follows, then goes to `to` and lets go. Tells whether the window followed.
bool drag_until_following(const std::string& window, int via_x, int via_y, int to_x, int to_y,
                          const Idle& idle = {});

// `xprop -id WINDOW PROPERTY`'s answer, e.g. "_NET_WM_STATE(ATOM) = _NET_WM_STATE_SKIP_TASKBAR".
std::string window_property(const std::string& window, const std::string& property,
                            const Idle& idle = {});

bool window_manager_running();

// Calls `idle` until `done` holds or `timeout` passes; tells whether it holds.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                const Idle& idle = {});

} // namespace realwindow
