#pragma once

// The headless display: every window is an offscreen surface, and the test harness holds the
// driver to play the person at the screen. Its methods fall in two groups:
//  - the Driver interface, called by the runtime on the user-interface thread (the thread that
//    calls run());
//  - the harness, called from any other thread (the test's): inject keys and mouse input, play
//    the window manager, read any window's pixels and geometry, answer message boxes, configure
//    the screen, drive the manual clock and wait until the user-interface thread is idle.
// Injected input and window-manager actions are queued like real events and handled by the
// user-interface thread in order; they honour the window's shape (a press outside a rounded
// window's region reaches nobody).
//
// The clock is manual: timers fire only when the harness advances it.

#include "platform/display/driver.h"
#include "platform/gfx/bitmap.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace display {

// What the harness can see of one window.
struct HeadlessWindowInfo {
    gfx::Rect outer;
    std::string title; // UTF-8
    bool visible = false;
    bool show_in_taskbar = true;
    WindowShape shape = WindowShape::rectangle;
    WindowState state = WindowState::normal;
    Cursor cursor = Cursor::arrow;
    bool active = false;
};

// A move or sizing that a window asked the window manager for.
struct HeadlessDragRequest {
    WindowHandle window = no_window;
    bool is_resize = false;
    ResizeEdge edge = ResizeEdge::left; // sizing only
    gfx::Point screen_point;
};

class HeadlessDriver final : public Driver {
public:
    // A 1920 x 1080 primary screen whose work area leaves 40 rows at the bottom for a taskbar.
    HeadlessDriver();
    ~HeadlessDriver() override;

    // --- Driver (user-interface thread) ---
    void set_listener(Listener* listener) override;
    WindowHandle create_window(const WindowOptions& options) override;
    void destroy_window(WindowHandle window) override;
    void show(WindowHandle window) override;
    void hide(WindowHandle window) override;
    void set_rect(WindowHandle window, gfx::Rect outer) override;
    void set_title(WindowHandle window, std::string_view utf8_title) override;
    void minimize(WindowHandle window) override;
    void maximize(WindowHandle window) override;
    void restore(WindowHandle window) override;
    void activate(WindowHandle window) override;
    void present(WindowHandle window, const gfx::Bitmap& surface, gfx::Rect damage) override;
    void begin_move(WindowHandle window, gfx::Point screen_point) override;
    void begin_resize(WindowHandle window, ResizeEdge edge, gfx::Point screen_point) override;
    void set_cursor(WindowHandle window, Cursor cursor) override;
    gfx::Size primary_screen_size() override;
    gfx::Rect work_area_nearest(gfx::Rect rect) override;
    MessageBoxAnswer message_box(const MessageBoxRequest& request) override;
    TimerId start_timer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop_timer(TimerId timer) override;
    void post(std::function<void()> task) override;
    void run() override;
    void quit() override;
    void dispatch_pending() override;

    // --- Harness: screen ---
    // The first monitor is the primary one.
    void set_monitors(std::vector<Monitor> monitors);
    void set_screen(gfx::Size primary_size, gfx::Rect work_area);

    // --- Harness: input, queued for the user-interface thread ---
    void key_down(WindowHandle window, Key key, Modifiers modifiers = {});
    // Positions are client coordinates of `window`.
    void mouse_press(WindowHandle window, gfx::Point at, MouseButton button = MouseButton::left,
                     Modifiers modifiers = {});
    void mouse_release(WindowHandle window, gfx::Point at, MouseButton button = MouseButton::left,
                       Modifiers modifiers = {});
    void mouse_double_click(WindowHandle window, gfx::Point at,
                            MouseButton button = MouseButton::left, Modifiers modifiers = {});
    void mouse_move(WindowHandle window, gfx::Point at, Modifiers modifiers = {});
    void mouse_leave(WindowHandle window);
    void mouse_wheel(WindowHandle window, gfx::Point at, int delta, Modifiers modifiers = {});
    // Press and release at one point.
    void click(WindowHandle window, gfx::Point at, MouseButton button = MouseButton::left);
    // Press, release, double-click and release at one point.
    void double_click(WindowHandle window, gfx::Point at);

    // --- Harness: the window manager and the user acting on their own ---
    void system_set_rect(WindowHandle window, gfx::Rect outer);
    void system_set_state(WindowHandle window, WindowState state);
    void system_close(WindowHandle window);

    // --- Harness: what is on the screen ---
    std::vector<WindowHandle> windows() const;
    std::optional<HeadlessWindowInfo> window_info(WindowHandle window) const;
    // The last presented surface, with the pixels outside the window's shape cleared.
    std::optional<gfx::Bitmap> window_pixels(WindowHandle window) const;
    std::vector<HeadlessDragRequest> drag_requests() const;
    int present_count(WindowHandle window) const;
    // Writes the window's pixels as a PNG file; false when there is no such window or the file
    // cannot be written.
    bool save_png(WindowHandle window, const std::filesystem::path& path) const;

    // --- Harness: message boxes ---
    // The open boxes, oldest first.
    std::vector<MessageBoxRequest> message_boxes() const;
    std::optional<MessageBoxRequest> wait_for_message_box(std::chrono::milliseconds timeout);
    // Closes the oldest open box with `button`; false when none is open.
    bool answer_message_box(MessageBoxAnswer answer = MessageBoxAnswer::ok);

    // --- Harness: time and idleness ---
    // Moves the manual clock on; the timers that fall due fire on the user-interface thread in
    // time order. Returns once they have run.
    void advance_clock(std::chrono::milliseconds by);
    std::chrono::milliseconds clock() const;
    // Returns once the user-interface thread has handled everything queued so far and nothing
    // new is queued; false when that did not happen within `timeout` (e.g. the loop is not
    // running).
    bool wait_until_idle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    struct Window;
    struct Timer;
    struct Box;
    using Lock = std::unique_lock<std::mutex>;

    void enqueue(std::function<void()> task);
    // Runs the oldest queued task with the lock released; false when the queue is empty.
    bool run_one(Lock& lock);
    void wait_for_work(Lock& lock);
    void deliver_mouse(WindowHandle window, MouseEvent event);
    void fire_due_timers(std::chrono::milliseconds until);
    void change_state(Window& window, WindowState state);
    void follow_system_state(Window& window, WindowState state);
    gfx::Rect work_area_nearest_locked(gfx::Rect rect) const;
    bool on_ui_thread() const;
    Window* find(WindowHandle window);
    const Window* find(WindowHandle window) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    std::thread::id m_ui_thread;
    bool m_quit = false;
    bool m_ui_waiting = false;
    int m_callers_in_boxes = 0;

    Listener* m_listener = nullptr;
    std::map<WindowHandle, std::unique_ptr<Window>> m_windows;
    WindowHandle m_next_window = 1;
    std::vector<Monitor> m_monitors;
    std::vector<HeadlessDragRequest> m_drag_requests;

    std::map<TimerId, std::unique_ptr<Timer>> m_timers;
    TimerId m_next_timer = 1;
    std::chrono::milliseconds m_clock{0};

    std::deque<std::shared_ptr<Box>> m_boxes;
};

} // namespace display
