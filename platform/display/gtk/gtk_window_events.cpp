/*
 * Turns what the window system reports for each top-level window into listener calls, and filters
 * out the echoes of the driver's own requests. Signal trampolines receive the window's Toplevel as
 * user data and forward to the driver's handlers. These handlers queue each report through
 * deliver(), so the listener runs from the task queue rather than inside the toolkit's handler. A
 * requested move, sizing or state change is first registered with the window's echo filter. A
 * timeout source then settles the filters until no request is in flight, and configure and
 * window-state events are observed against them, so only news is reported.
 */
#include "platform/display/gtk/gdk_conversions.h"
#include "platform/display/gtk/gtk_display.h"

namespace display {

namespace {

Toplevel& toplevel(gpointer data) {
    return *static_cast<Toplevel*>(data);
}

// The presented surface replaces the window's pixels under the SOURCE operator, its alpha
// included, instead of blending. Before the first present nothing is drawn, but the event is still
// claimed.
gboolean draw_signal(GtkWidget*, cairo_t* cr, gpointer data) {
    cairo_surface_t* content = toplevel(data).content;
    if (!content)
        return TRUE;
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, content, 0, 0);
    cairo_paint(cr);
    return TRUE;
}

gboolean configure_signal(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    toplevel(data).driver->on_configure(toplevel(data), *event);
    return FALSE; // the window's own handler keeps its allocation in step
}

gboolean window_state_signal(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    toplevel(data).driver->on_window_state(toplevel(data), *event);
    return FALSE;
}

gboolean key_press_signal(GtkWidget*, GdkEventKey* event, gpointer data) {
    toplevel(data).driver->on_key_press(toplevel(data), *event);
    // TRUE stops the emission, so the toolkit's own key handling never sees the key.
    return TRUE;
}

gboolean button_signal(GtkWidget*, GdkEventButton* event, gpointer data) {
    toplevel(data).driver->on_button(toplevel(data), *event);
    return TRUE;
}

gboolean motion_signal(GtkWidget*, GdkEventMotion* event, gpointer data) {
    toplevel(data).driver->on_motion(toplevel(data), *event);
    return TRUE;
}

gboolean leave_signal(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    toplevel(data).driver->on_leave(toplevel(data), *event);
    return TRUE;
}

gboolean scroll_signal(GtkWidget*, GdkEventScroll* event, gpointer data) {
    toplevel(data).driver->on_scroll(toplevel(data), *event);
    return TRUE;
}

gboolean focus_in_signal(GtkWidget*, GdkEventFocus*, gpointer data) {
    toplevel(data).driver->on_focus(toplevel(data), true);
    return FALSE;
}

gboolean focus_out_signal(GtkWidget*, GdkEventFocus*, gpointer data) {
    toplevel(data).driver->on_focus(toplevel(data), false);
    return FALSE;
}

gboolean delete_signal(GtkWidget*, GdkEvent*, gpointer data) {
    toplevel(data).driver->on_close(toplevel(data));
    return TRUE; // the runtime decides whether the window goes
}

// Owned by the settle timeout; it names the window by handle, so a tick after the window is gone
// finds nothing and ends the source.
struct WindowRef {
    GtkDriver* driver;
    WindowHandle window;
};

gboolean settle_source(gpointer data) {
    auto* ref = static_cast<WindowRef*>(data);
    // Returning G_SOURCE_REMOVE destroys the source, which frees the WindowRef.
    return ref->driver->settle(ref->window) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void free_window_ref(gpointer data) {
    delete static_cast<WindowRef*>(data);
}

// The window system reports a double-click as press, release, press, double-press, release;
// the runtime wants the second press reported as the double-click, so a press that the
// double-press follows at once is left out.
bool double_press_follows(const GdkEventButton& press) {
    // Peeking leaves the event in the queue, so the double-press is still delivered afterwards as
    // its own event.
    GdkEvent* next = gdk_event_peek();
    if (!next)
        return false;
    bool follows = next->type == GDK_2BUTTON_PRESS && next->button.window == press.window &&
                   next->button.button == press.button;
    gdk_event_free(next);
    return follows;
}

} // namespace

void GtkDriver::connect_signals(Toplevel& window) {
    // The Toplevel's address stays valid because it lives in a unique_ptr in m_windows, and
    // destroy_window disconnects every handler by this data before freeing it.
    gpointer data = &window;
    g_signal_connect(window.widget, "draw", G_CALLBACK(draw_signal), data);
    g_signal_connect(window.widget, "configure-event", G_CALLBACK(configure_signal), data);
    g_signal_connect(window.widget, "window-state-event", G_CALLBACK(window_state_signal), data);
    g_signal_connect(window.widget, "key-press-event", G_CALLBACK(key_press_signal), data);
    g_signal_connect(window.widget, "button-press-event", G_CALLBACK(button_signal), data);
    g_signal_connect(window.widget, "button-release-event", G_CALLBACK(button_signal), data);
    g_signal_connect(window.widget, "motion-notify-event", G_CALLBACK(motion_signal), data);
    g_signal_connect(window.widget, "leave-notify-event", G_CALLBACK(leave_signal), data);
    g_signal_connect(window.widget, "scroll-event", G_CALLBACK(scroll_signal), data);
    g_signal_connect(window.widget, "focus-in-event", G_CALLBACK(focus_in_signal), data);
    g_signal_connect(window.widget, "focus-out-event", G_CALLBACK(focus_out_signal), data);
    g_signal_connect(window.widget, "delete-event", G_CALLBACK(delete_signal), data);
}

// --- What the window system reports ---

// A move and a sizing in one request reach the window system as a move, then a sizing; the
// echo carries the size that the window system can give (never an empty one).
void GtkDriver::expect_rect(Toplevel& window, gfx::Rect outer) {
    // Example: going from 10,10 at 200x100 to 50,60 at 300x150 first expects 50,60 at 200x100,
    // then 50,60 at 300x150. A pure sizing expects only the second rect.
    gfx::Rect before = window.geometry.known();
    gfx::Size size = drawable_size({outer.width, outer.height});
    if (outer.x != before.x || outer.y != before.y)
        window.geometry.expect({outer.x, outer.y, before.width, before.height}, Clock::now());
    window.geometry.expect({outer.x, outer.y, size.width, size.height}, Clock::now());
    watch_echoes(window);
}

void GtkDriver::expect_state(Toplevel& window, WindowState state) {
    window.state.expect(state, Clock::now());
    watch_echoes(window);
}

void GtkDriver::watch_echoes(Toplevel& window) {
    // One settle source per window: a request made while it runs only adds to the filter, which
    // the same source goes on watching.
    if (!window.settle_source)
        window.settle_source =
            g_timeout_add_full(G_PRIORITY_DEFAULT, guint(EchoFilter<gfx::Rect>::lifetime.count()),
                               settle_source, new WindowRef{this, window.handle}, free_window_ref);
}

// Keeps looking while requests are in flight; false ends the looking.
bool GtkDriver::settle(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return false;
    Clock::time_point now = Clock::now();
    // When placing time runs out without word from the window manager, the window's real position
    // is read back and observed as though it had been reported.
    if (window->placing_until && now >= *window->placing_until) {
        window->placing_until.reset();
        report_rect(*window, window->geometry.observe(current_outer(*window), now));
    }
    report_rect(*window, window->geometry.settle(now));
    report_state(*window, window->state.settle(now));
    // The id is cleared before returning false, so the next request starts a new source.
    if (window->placing_until || window->geometry.in_flight() || window->state.in_flight())
        return true;
    window->settle_source = 0;
    return false;
}

// Asks the window system where the window stands now.
gfx::Rect GtkDriver::current_outer(const Toplevel& window) {
    GdkWindow* gdk_window = gtk_widget_get_window(window.widget);
    int x = 0;
    int y = 0;
    // The root origin is the top-left corner of any window-manager frame in root coordinates,
    // while width and height are the window's own.
    gdk_window_get_root_origin(gdk_window, &x, &y);
    return {x, y, gdk_window_get_width(gdk_window), gdk_window_get_height(gdk_window)};
}

void GtkDriver::report_rect(Toplevel& window, std::optional<gfx::Rect> news) {
    if (news)
        deliver(window.handle, [outer = *news, handle = window.handle](Listener& listener) {
            listener.on_geometry_changed(handle, outer);
        });
}

void GtkDriver::report_state(Toplevel& window, std::optional<WindowState> news) {
    if (news)
        deliver(window.handle, [state = *news, handle = window.handle](Listener& listener) {
            listener.on_state_changed(handle, state);
        });
}

void GtkDriver::on_configure(Toplevel& window, const GdkEventConfigure& event) {
    gfx::Rect outer{event.x, event.y, event.width, event.height};
    // The shape follows every reported size, even one that placing holds back.
    apply_shape(window, {outer.width, outer.height});
    if (window.placing_until) {
        // Only the window manager's own word ends the placing; without one, time does.
        if (!event.send_event)
            return;
        window.placing_until.reset();
    }
    report_rect(window, window.geometry.observe(outer, Clock::now()));
}

void GtkDriver::on_window_state(Toplevel& window, const GdkEventWindowState& event) {
    if (event.new_window_state & GDK_WINDOW_STATE_WITHDRAWN)
        return; // a hidden window has no state to report
    // Kept even when the echo filter swallows the state, so maximize() and restore() know whether
    // a size to go back to was saved.
    window.maximized = (event.new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    report_state(window, window.state.observe(state_of(event.new_window_state), Clock::now()));
}

void GtkDriver::on_key_press(Toplevel& window, const GdkEventKey& event) {
    // Keys without a runtime counterpart are dropped.
    std::optional<Key> key = key_from_keysym(event.keyval);
    if (!key)
        return;
    KeyEvent key_event{*key, modifiers_of(event.state)};
    deliver(window.handle, [=, handle = window.handle](Listener& listener) {
        listener.on_key_down(handle, key_event);
    });
}

void GtkDriver::deliver_mouse(WindowHandle window, const MouseEvent& event) {
    deliver(window, [=](Listener& listener) { listener.on_mouse(window, event); });
}

void GtkDriver::on_button(Toplevel& window, const GdkEventButton& event) {
    std::optional<MouseButton> button = button_of(event.button);
    if (!button)
        return;
    MouseAction action;
    switch (event.type) {
    case GDK_BUTTON_PRESS:
        // Example: press, release, press, double-press, release is delivered as press, release,
        // double_click, release.
        if (double_press_follows(event))
            return;
        action = MouseAction::press;
        break;
    case GDK_2BUTTON_PRESS:
        action = MouseAction::double_click;
        break;
    case GDK_BUTTON_RELEASE:
        action = MouseAction::release;
        break;
    default:
        return; // a triple press follows its own plain press
    }
    MouseEvent mouse =
        mouse_event(action, *button, event.x, event.y, event.x_root, event.y_root, event.state);
    // Any release clears held for the last press, whatever its window. A press or double press
    // records the button, time and event that a later begin_move or begin_resize continues.
    bool held = action != MouseAction::release;
    m_press.held = held;
    if (held)
        m_press = {window.handle, event.button, event.time, mouse, true};
    deliver_mouse(window.handle, mouse);
}

void GtkDriver::on_motion(Toplevel& window, const GdkEventMotion& event) {
    deliver_mouse(window.handle, mouse_event(MouseAction::move, MouseButton::none, event.x, event.y,
                                             event.x_root, event.y_root, event.state));
}

void GtkDriver::on_leave(Toplevel& window, const GdkEventCrossing& event) {
    // Leaving into a child window is not leaving the window.
    if (event.detail == GDK_NOTIFY_INFERIOR)
        return;
    deliver_mouse(window.handle, mouse_event(MouseAction::leave, MouseButton::none, event.x,
                                             event.y, event.x_root, event.y_root, event.state));
}

void GtkDriver::on_scroll(Toplevel& window, const GdkEventScroll& event) {
    double notches_down = 0;
    switch (event.direction) {
    case GDK_SCROLL_UP:
        notches_down = -1;
        break;
    case GDK_SCROLL_DOWN:
        notches_down = 1;
        break;
    case GDK_SCROLL_SMOOTH:
        // Smooth scrolling gives fractional notches; only a non-zero result from the window's
        // accumulator becomes a wheel event.
        notches_down = event.delta_y;
        break;
    // Horizontal and other directions are not reported.
    default:
        return;
    }
    int delta = window.wheel.add(notches_down);
    if (delta == 0)
        return;
    MouseEvent wheel = mouse_event(MouseAction::wheel, MouseButton::none, event.x, event.y,
                                   event.x_root, event.y_root, event.state);
    wheel.wheel_delta = delta;
    deliver_mouse(window.handle, wheel);
}

void GtkDriver::on_focus(Toplevel& window, bool active) {
    deliver(window.handle, [=, handle = window.handle](Listener& listener) {
        listener.on_activation_changed(handle, active);
    });
}

void GtkDriver::on_close(Toplevel& window) {
    // This only asks: the window stays until the runtime calls destroy_window.
    deliver(window.handle,
            [handle = window.handle](Listener& listener) { listener.on_close_requested(handle); });
}

} // namespace display
