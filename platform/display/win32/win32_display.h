#pragma once

// The Win32 driver's inside, shared by the files that each do one of its jobs: the lifecycle and
// window classes (win32_driver.cpp), windows, presenting and the screen (win32_windows.cpp), the
// window procedure and what the system reports (win32_window_events.cpp), the loop, tasks and
// timers (win32_event_loop.cpp) and the message box (win32_message_box.cpp).
//
// Every report of the system goes through the task queue, like posted tasks, so that the
// listener hears of it only from inside a loop: the window procedure also runs inside the
// driver's own calls (a SetWindowPos sends its notifications at once), where the runtime holds
// its lock.

#include "platform/display/driver.h"
#include "platform/display/task_queue.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <windows.h>

namespace display {

class Win32Driver;

// The window class of the runtime's windows.
LPCWSTR toplevel_class();

// What the system has made of a window: its outer rectangle and its state.
gfx::Rect current_rect(HWND hwnd);
WindowState current_state(HWND hwnd);

// One top-level window and what the driver keeps beside it.
struct Toplevel {
    Win32Driver* driver = nullptr;
    WindowHandle handle = no_window;
    HWND hwnd = nullptr;
    WindowShape shape = WindowShape::rectangle;
    gfx::Size shaped_size;
    // What the runtime knows: the system's own changes are reported where they differ, and a
    // report that a later request has overtaken is dropped.
    gfx::Rect known_rect;
    WindowState known_state = WindowState::normal;
    Cursor cursor = Cursor::arrow;
    bool tracking_leave = false;
    // The last presented surface: a top-down 32-bit DIB section in a memory DC of its own.
    HDC content_dc = nullptr;
    HBITMAP content = nullptr;
    HGDIOBJ replaced_bitmap = nullptr;
    std::uint32_t* content_bits = nullptr;
    gfx::Size content_size;
};

class Win32Driver final : public Driver {
public:
    Win32Driver(HWND task_window, HWND owner_window);
    ~Win32Driver() override;

    void set_listener(Listener* listener) override { m_listener = listener; }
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
    void post(std::function<void()> task) override { m_queue.push(std::move(task)); }
    void run() override;
    void quit() override;
    void dispatch_pending() override;
    void close_display() override;

    // The task window's procedure.
    void run_queued();
    void on_timer(UINT_PTR timer);

    // The top-level windows' procedure, for the window's own messages.
    LRESULT window_message(Toplevel& window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    // Marks the driver's own requests: what the system reports meanwhile is their echo.
    class Requesting {
    public:
        explicit Requesting(Win32Driver& driver) : m_driver(driver) { ++m_driver.m_requesting; }
        ~Requesting() { --m_driver.m_requesting; }
        Requesting(const Requesting&) = delete;
        Requesting& operator=(const Requesting&) = delete;

    private:
        Win32Driver& m_driver;
    };

    struct Timer {
        std::function<void()> tick;
    };

    bool on_ui_thread() const { return std::this_thread::get_id() == m_ui_thread; }
    Toplevel* find(WindowHandle window);
    void wake();
    void destroy_all();
    void release_content(Toplevel& window);
    bool ensure_content(Toplevel& window, gfx::Size size);
    void apply_shape(Toplevel& window, gfx::Size size);
    void show_in_state(Toplevel& window);
    void report_changes(Toplevel& window);
    void report_rect(Toplevel& window, gfx::Rect outer);
    void report_state(Toplevel& window, WindowState state);
    void deliver(WindowHandle window, std::function<void(Listener&)> call);
    void deliver_mouse(WindowHandle window, const MouseEvent& event);
    void hand_press_over(Toplevel& window);
    void start_system_drag(Toplevel& window, WPARAM command, gfx::Point screen_point);
    bool on_mouse_message(Toplevel& window, UINT message, WPARAM wparam, LPARAM lparam);
    void on_key_message(Toplevel& window, WPARAM wparam);
    void on_window_pos_changed(Toplevel& window);
    void on_get_min_max_info(Toplevel& window, MINMAXINFO& info);
    void on_paint(Toplevel& window);
    bool on_set_cursor(Toplevel& window, LPARAM lparam);
    void on_mouse_leave(Toplevel& window);
    MessageBoxAnswer show_message_box(const MessageBoxRequest& request, HWND owner);
    bool next_message(MSG& message, bool wait);
    void run_guarded(const std::function<void()>& call);
    void rethrow_pending();

    std::thread::id m_ui_thread = std::this_thread::get_id();
    HWND m_task_window;
    // Windows without a taskbar button belong to this window, which is never shown.
    HWND m_owner_window;
    Listener* m_listener = nullptr;
    // One wake message at a time: the task window takes every task queued until then.
    std::atomic<bool> m_wake_posted = false;
    TaskQueue m_queue{[this] { wake(); }};
    bool m_quit = false;
    int m_requesting = 0;
    // An exception that left a handler: the loops stop, and run() or dispatch_pending() rethrows
    // it, so that the runtime can unwind to its caller.
    std::exception_ptr m_unwinding;

    std::map<WindowHandle, std::unique_ptr<Toplevel>> m_windows;
    WindowHandle m_next_window = 1;
    // The window and position of the last press that the runtime heard of.
    WindowHandle m_pressed_window = no_window;
    MouseEvent m_press;
    // The system's move or sizing took the press over; the release that may still come is not
    // news.
    bool m_press_handed_over = false;

    std::map<TimerId, std::shared_ptr<Timer>> m_timers;
    TimerId m_next_timer = 1;
};

} // namespace display
