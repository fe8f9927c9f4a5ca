#pragma once

// The GTK driver's inside, shared by the files that each do one of its jobs: the lifecycle
// (gtk_driver.cpp), windows and presenting (gtk_windows.cpp), what the window system reports and
// the echo filtering (gtk_window_events.cpp), the loop, tasks and timers (gtk_event_loop.cpp)
// and the message box (gtk_message_box.cpp).

#include "platform/display/driver.h"
#include "platform/display/gtk/echo_filter.h"
#include "platform/display/gtk/input_translation.h"
#include "platform/display/task_queue.h"

#include <chrono>
#include <exception>
#include <functional>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace display {

using Clock = std::chrono::steady_clock;

class GtkDriver;

// One top-level window and what the driver keeps beside it.
struct Toplevel {
    GtkDriver* driver = nullptr;
    WindowHandle handle = no_window;
    GtkWidget* widget = nullptr;
    WindowShape shape = WindowShape::rectangle;
    EchoFilter<gfx::Rect> geometry;
    EchoFilter<WindowState> state{WindowState::normal};
    // Where the window manager puts the window back when it is restored from maximised.
    gfx::Rect before_maximize;
    bool maximized = false;
    // While a window manager takes a shown window in, the positions that the window system
    // reports are passing ones until the window manager says where the window stands.
    std::optional<Clock::time_point> placing_until;
    gfx::Size shaped_size;
    guint settle_source = 0;            // looks at the echo filters once their requests are over
    cairo_surface_t* content = nullptr; // the last presented surface
    WheelAccumulator wheel;

    explicit Toplevel(gfx::Rect outer) : geometry(outer), before_maximize(outer) {}
    GtkWindow* window() const { return GTK_WINDOW(widget); }
};

class GtkDriver final : public Driver {
public:
    GtkDriver();
    ~GtkDriver() override;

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

    bool has_queued() const { return m_queue.size() > 0; }
    void run_queued();

    // Signal handlers, reached through the window's Toplevel.
    void on_configure(Toplevel& window, const GdkEventConfigure& event);
    void on_window_state(Toplevel& window, const GdkEventWindowState& event);
    void on_key_press(Toplevel& window, const GdkEventKey& event);
    void on_button(Toplevel& window, const GdkEventButton& event);
    void on_motion(Toplevel& window, const GdkEventMotion& event);
    void on_leave(Toplevel& window, const GdkEventCrossing& event);
    void on_scroll(Toplevel& window, const GdkEventScroll& event);
    void on_focus(Toplevel& window, bool active);
    void on_close(Toplevel& window);
    void on_timer(TimerId timer);
    bool settle(WindowHandle window);
    void connect_signals(Toplevel& window);

private:
    struct Timer {
        guint source = 0;
        std::function<void()> tick;
    };

    bool on_ui_thread() const { return std::this_thread::get_id() == m_ui_thread; }
    Toplevel* find(WindowHandle window);
    GtkWindow* owner_window();
    GdkCursor* cursor(Cursor cursor);
    std::vector<Monitor> monitors() const;
    void apply_shape(Toplevel& window, gfx::Size size);
    void expect_rect(Toplevel& window, gfx::Rect outer);
    void expect_state(Toplevel& window, WindowState state);
    void watch_echoes(Toplevel& window);
    void report_rect(Toplevel& window, std::optional<gfx::Rect> news);
    static gfx::Rect current_outer(const Toplevel& window);
    void report_state(Toplevel& window, std::optional<WindowState> news);
    GtkWidget* open_dialog(const MessageBoxRequest& request,
                           std::function<void(MessageBoxAnswer)> on_closed);
    void deliver(WindowHandle window, std::function<void(Listener&)> call);
    void deliver_mouse(WindowHandle window, const MouseEvent& event);
    void hand_press_over(WindowHandle window);
    bool press_held(const Toplevel& window) const;
    void run_guarded(const std::function<void()>& call);
    void rethrow_pending();
    void destroy_all();

    std::thread::id m_ui_thread = std::this_thread::get_id();
    Listener* m_listener = nullptr;
    TaskQueue m_queue{[] { g_main_context_wakeup(nullptr); }};
    GSource* m_queue_source = nullptr;
    bool m_quit = false;
    // An exception that left a handler: the loops stop, and run() or dispatch_pending() rethrows
    // it, so that the runtime can unwind to its caller.
    std::exception_ptr m_unwinding;
    bool m_closed = false;

    std::map<WindowHandle, std::unique_ptr<Toplevel>> m_windows;
    WindowHandle m_next_window = 1;
    GtkWidget* m_owner = nullptr;
    std::map<Cursor, GdkCursor*> m_cursors;
    // The press that a move or sizing of the window manager continues.
    struct Press {
        WindowHandle window = no_window;
        guint button = GDK_BUTTON_PRIMARY;
        guint32 time = GDK_CURRENT_TIME;
        MouseEvent event;
        bool held = false;
    } m_press;

    std::map<TimerId, std::shared_ptr<Timer>> m_timers;
    TimerId m_next_timer = 1;
};

} // namespace display
