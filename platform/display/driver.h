#pragma once

// The one interface between the form runtime and a screen. A driver owns borderless top-level
// windows and shows, for each, the surface that the runtime painted; it reports input and the
// window manager's doings to one Listener, the runtime.
//
// Threads: the thread that calls run() is the user-interface thread. Every call below is made
// on that thread, except post() and message_box(), which any thread may call. The listener is
// called only on the user-interface thread, from inside run(), dispatch_pending() or a modal
// message box, never from inside another driver call. Posted tasks, input and notifications are
// handled one at a time, in the order in which they arrived.
//
// Geometry: the runtime owns the windows' rectangles and states. What it asks for (set_rect,
// minimize, maximize, restore) it has already recorded, so a driver reports through
// on_geometry_changed and on_state_changed only what the window manager or the user did on
// their own (a drag, a sizing, a taskbar click), never the echo of the runtime's own request.

#include "platform/display/input.h"
#include "platform/display/window_types.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace display {

class Listener {
public:
    virtual ~Listener() = default;

    virtual void on_key_down(WindowHandle window, const KeyEvent& event) = 0;
    virtual void on_mouse(WindowHandle window, const MouseEvent& event) = 0;
    // The window manager or the user moved or sized the window: its new outer rectangle.
    virtual void on_geometry_changed(WindowHandle window, gfx::Rect outer) = 0;
    // The window manager minimised, maximised or restored the window (e.g. its taskbar button).
    virtual void on_state_changed(WindowHandle window, WindowState state) = 0;
    // The user asked the window manager to close the window.
    virtual void on_close_requested(WindowHandle window) = 0;
    virtual void on_activation_changed(WindowHandle window, bool active) = 0;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Set once, before run(); the listener outlives every window.
    virtual void set_listener(Listener* listener) = 0;

    // Windows. A new window is hidden; show() shows it in its current state.
    virtual WindowHandle create_window(const WindowOptions& options) = 0;
    virtual void destroy_window(WindowHandle window) = 0;
    virtual void show(WindowHandle window) = 0;
    virtual void hide(WindowHandle window) = 0;
    virtual void set_rect(WindowHandle window, gfx::Rect outer) = 0;
    virtual void set_title(WindowHandle window, std::string_view utf8_title) = 0;
    virtual void minimize(WindowHandle window) = 0;
    // The runtime follows this with set_rect() to the work area.
    virtual void maximize(WindowHandle window) = 0;
    virtual void restore(WindowHandle window) = 0;
    virtual void activate(WindowHandle window) = 0;

    // Shows `surface` (premultiplied ARGB32, the window's size) as the window's content; only
    // `damage` (surface coordinates) changed since the last call. The driver copies what it
    // needs before returning.
    virtual void present(WindowHandle window, const gfx::Bitmap& surface, gfx::Rect damage) = 0;

    // The window manager's interactive move or sizing, started by a press at `screen_point`.
    virtual void begin_move(WindowHandle window, gfx::Point screen_point) = 0;
    virtual void begin_resize(WindowHandle window, ResizeEdge edge, gfx::Point screen_point) = 0;
    virtual void set_cursor(WindowHandle window, Cursor cursor) = 0;

    // Screen. The primary screen's full size (taskbar included), and the work area of the
    // monitor nearest to `rect` (the primary one when nothing better is known).
    virtual gfx::Size primary_screen_size() = 0;
    virtual gfx::Rect work_area_nearest(gfx::Rect rect) = 0;

    // Any thread. Shows a modal box and returns the button that closed it. The calling thread
    // waits; the user-interface thread keeps dispatching meanwhile (on that thread the box runs
    // a nested loop).
    virtual MessageBoxAnswer message_box(const MessageBoxRequest& request) = 0;

    // Periodic timers; `tick` runs on the user-interface thread until stop_timer().
    virtual TimerId start_timer(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop_timer(TimerId timer) = 0;

    // Any thread, never blocks: `task` runs on the user-interface thread, after what is queued.
    virtual void post(std::function<void()> task) = 0;
    // Dispatches until quit(); quit() may be called from inside a task.
    virtual void run() = 0;
    virtual void quit() = 0;
    // Handles what is pending now, then returns.
    virtual void dispatch_pending() = 0;

    // The process is about to end: last chance to close the connection to the display.
    virtual void close_display() {}
};

} // namespace display
