/*
 * Creates, moves, sizes and draws the runtime's windows and answers its questions about screens.
 * Each window is an undecorated top-level whose Toplevel, owned by m_windows under its handle,
 * holds the echo filters and the shape. It also holds a cairo image surface that present() fills
 * from the runtime's bitmap and the draw handler paints. Requests that the window manager carries
 * out are first registered with expect_rect or expect_state, so their echoes are not reported back
 * as news. Every call that takes a handle does nothing for an unknown one.
 */
#include "platform/display/gtk/gdk_conversions.h"
#include "platform/display/gtk/gtk_display.h"
#include "platform/display/nearest_monitor.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

namespace display {

namespace {

// The structure mask brings the configure and window-state events; the rest is the input that the
// handlers of connect_signals deliver.
constexpr gint input_events = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                              GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                              GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK |
                              GDK_STRUCTURE_MASK;

} // namespace

// Boxes without an owner belong to this window, which is never shown.
GtkWindow* GtkDriver::owner_window() {
    if (!m_owner) {
        m_owner = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(m_owner), "");
        gtk_widget_realize(m_owner);
    }
    return GTK_WINDOW(m_owner);
}

WindowHandle GtkDriver::create_window(const WindowOptions& options) {
    assert(on_ui_thread());
    // The Toplevel starts out knowing options.outer both as its geometry and as its size before
    // maximising.
    auto window = std::make_unique<Toplevel>(options.outer);
    window->driver = this;
    window->handle = m_next_window++;
    window->shape = options.shape;
    window->widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* gtk_window = window->window();
    gtk_window_set_decorated(gtk_window, FALSE);
    // App-paintable: the toolkit paints no background of its own, and the draw handler paints from
    // the presented surface.
    gtk_widget_set_app_paintable(window->widget, TRUE);
    gtk_window_set_title(gtk_window, options.title.c_str());
    if (!options.show_in_taskbar) {
        gtk_window_set_skip_taskbar_hint(gtk_window, TRUE);
        gtk_window_set_skip_pager_hint(gtk_window, TRUE);
        // Window managers give a new window the focus only when it is a window of its own kind:
        // a normal one that skips the taskbar counts as a helper and is passed over, so that Esc
        // would miss it. A dialog takes the focus and still shows no taskbar button.
        gtk_window_set_type_hint(gtk_window, GDK_WINDOW_TYPE_HINT_DIALOG);
    }
    gfx::Size size = drawable_size({options.outer.width, options.outer.height});
    gtk_window_move(gtk_window, options.outer.x, options.outer.y);
    gtk_window_resize(gtk_window, size.width, size.height);
    gtk_widget_add_events(window->widget, input_events);

    connect_signals(*window);

    // Realized but not shown; show() decides when the window appears.
    gtk_widget_realize(window->widget);
    apply_shape(*window, size);
    WindowHandle handle = window->handle;
    // After the move into the map only the handle refers to the window, while the Toplevel's
    // address stays fixed for the signal handlers.
    m_windows.emplace(handle, std::move(window));
    return handle;
}

void GtkDriver::destroy_window(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    // Disconnected first, so no signal emitted during destruction reaches a Toplevel that is about
    // to be freed.
    g_signal_handlers_disconnect_by_data(window->widget, window);
    if (window->settle_source)
        g_source_remove(window->settle_source);
    gtk_widget_destroy(window->widget);
    if (window->content)
        cairo_surface_destroy(window->content);
    m_windows.erase(handle);
}

void GtkDriver::show(WindowHandle handle) {
    if (Toplevel* window = find(handle)) {
        // A hidden window may have been moved meanwhile; show it where the runtime has it.
        gfx::Rect outer = window->geometry.known();
        // Until this time passes or the window manager reports, on_configure holds configure
        // events back, so the passing positions of mapping are not taken for moves.
        window->placing_until = Clock::now() + EchoFilter<gfx::Rect>::lifetime;
        watch_echoes(*window);
        gtk_window_move(window->window(), outer.x, outer.y);
        gtk_widget_show(window->widget);
    }
}

void GtkDriver::hide(WindowHandle handle) {
    if (Toplevel* window = find(handle))
        gtk_widget_hide(window->widget);
}

void GtkDriver::set_rect(WindowHandle handle, gfx::Rect outer) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    // Expected before the requests go out, so the echoes they cause are recognised.
    expect_rect(*window, outer);
    gfx::Size size = drawable_size({outer.width, outer.height});
    gtk_window_move(window->window(), outer.x, outer.y);
    gtk_window_resize(window->window(), size.width, size.height);
    // Shaped at once with the requested size; on_configure reshapes the window if the window
    // system gives another size.
    apply_shape(*window, size);
}

void GtkDriver::set_title(WindowHandle handle, std::string_view utf8_title) {
    if (Toplevel* window = find(handle))
        gtk_window_set_title(window->window(), std::string(utf8_title).c_str());
}

void GtkDriver::minimize(WindowHandle handle) {
    if (Toplevel* window = find(handle)) {
        expect_state(*window, WindowState::minimized);
        gtk_window_iconify(window->window());
    }
}

void GtkDriver::maximize(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    // Only the first maximize saves the rect, so a second call does not overwrite it with the
    // maximised one.
    if (!window->maximized)
        window->before_maximize = window->geometry.known();
    window->maximized = true;
    expect_state(*window, WindowState::maximized);
    // Deiconifying first lets maximising a minimised window bring it back too.
    gtk_window_deiconify(window->window());
    gtk_window_maximize(window->window());
}

void GtkDriver::restore(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    // Expecting the saved rect lets the window manager's restored size pass as an echo rather than
    // as news.
    if (window->maximized)
        expect_rect(*window, window->before_maximize);
    window->maximized = false;
    expect_state(*window, WindowState::normal);
    gtk_window_deiconify(window->window());
    gtk_window_unmaximize(window->window());
}

void GtkDriver::activate(WindowHandle handle) {
    if (Toplevel* window = find(handle))
        gtk_window_present_with_time(window->window(), m_press.time);
}

void GtkDriver::present(WindowHandle handle, const gfx::Bitmap& surface, gfx::Rect damage) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    gfx::Rect bounds{0, 0, surface.width(), surface.height()};
    cairo_surface_t*& content = window->content;
    // The surface is made anew only when the bitmap's size differs; then the whole bitmap is
    // copied and the whole widget is redrawn.
    if (!content || cairo_image_surface_get_width(content) != surface.width() ||
        cairo_image_surface_get_height(content) != surface.height()) {
        if (content)
            cairo_surface_destroy(content);
        content =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, surface.width(), surface.height());
        if (cairo_surface_status(content) != CAIRO_STATUS_SUCCESS) {
            // Out of memory: the window shows nothing rather than failing.
            cairo_surface_destroy(std::exchange(content, nullptr));
            return;
        }
        damage = bounds;
        gtk_widget_queue_draw(window->widget);
    }
    damage = damage.intersected(bounds);
    if (damage.is_empty())
        return;
    // cairo requires a flush before the pixels are written directly and a dirty mark after.
    cairo_surface_flush(content);
    unsigned char* data = cairo_image_surface_get_data(content);
    int stride = cairo_image_surface_get_stride(content);
    // Rows are copied one by one because the surface has its own stride. Example: damage 10,20 at
    // 40x5 copies rows 20 to 24, 40 pixels each, starting from column 10.
    for (int y = damage.top(); y < damage.bottom(); ++y) {
        const std::uint32_t* from = surface.scanline(y) + damage.left();
        auto* to = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride) + damage.left();
        std::copy(from, from + damage.width, to);
    }
    cairo_surface_mark_dirty_rectangle(content, damage.x, damage.y, damage.width, damage.height);
    gtk_widget_queue_draw_area(window->widget, damage.x, damage.y, damage.width, damage.height);
}

void GtkDriver::begin_move(WindowHandle handle, gfx::Point screen_point) {
    // Nothing happens unless the press being continued is still down and belongs to this window.
    if (Toplevel* window = find(handle); window && press_held(*window)) {
        gtk_window_begin_move_drag(window->window(), gint(m_press.button), screen_point.x,
                                   screen_point.y, m_press.time);
        hand_press_over(handle);
    }
}

void GtkDriver::begin_resize(WindowHandle handle, ResizeEdge edge, gfx::Point screen_point) {
    if (Toplevel* window = find(handle); window && press_held(*window)) {
        gtk_window_begin_resize_drag(window->window(), edge_of(edge), gint(m_press.button),
                                     screen_point.x, screen_point.y, m_press.time);
        hand_press_over(handle);
    }
}

// A move or sizing continues a press that is still held: one that began with a click already
// over would follow the pointer with no button down.
bool GtkDriver::press_held(const Toplevel& window) const {
    if (!m_press.held || m_press.window != window.handle)
        return false;
    GdkWindow* gdk_window = gtk_widget_get_window(window.widget);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
    GdkModifierType state = GdkModifierType(0);
    gdk_window_get_device_position(gdk_window, gdk_seat_get_pointer(seat), nullptr, nullptr,
                                   &state);
    constexpr guint first_button_mask = GDK_BUTTON1_MASK;
    // Button masks follow one another from GDK_BUTTON1_MASK: button 3 shifts it by 2, giving the
    // third button's mask.
    return (state & (first_button_mask << (m_press.button - 1))) != 0;
}

// The window manager takes the press over and sees its release; for the window the button is
// up now, so that the runtime lets the pressed control go.
void GtkDriver::hand_press_over(WindowHandle window) {
    m_press.held = false;
    // The release is a copy of the press's event, so it carries the press's button and position.
    MouseEvent release = m_press.event;
    release.action = MouseAction::release;
    deliver_mouse(window, release);
}

GdkCursor* GtkDriver::cursor(Cursor shape) {
    // operator[] inserts a null entry for a new shape, and a null cursor is asked for again on the
    // next call; destroy_all unrefs the cached ones.
    auto& cached = m_cursors[shape];
    if (!cached)
        cached = gdk_cursor_new_from_name(gdk_display_get_default(), cursor_name(shape));
    return cached;
}

void GtkDriver::set_cursor(WindowHandle handle, Cursor shape) {
    if (Toplevel* window = find(handle))
        gdk_window_set_cursor(gtk_widget_get_window(window->widget), cursor(shape));
}

// The primary monitor first.
std::vector<Monitor> GtkDriver::monitors() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    std::vector<GdkMonitor*> order;
    // Without a primary monitor the display's own order is kept.
    if (primary)
        order.push_back(primary);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor != primary)
            order.push_back(monitor);
    }
    std::vector<Monitor> result;
    for (GdkMonitor* monitor : order) {
        GdkRectangle bounds;
        GdkRectangle work_area;
        gdk_monitor_get_geometry(monitor, &bounds);
        gdk_monitor_get_workarea(monitor, &work_area);
        result.push_back({rect_of(bounds), rect_of(work_area)});
    }
    return result;
}

gfx::Size GtkDriver::primary_screen_size() {
    std::vector<Monitor> all = monitors();
    // With no monitor the size is empty.
    if (all.empty())
        return {};
    return {all.front().bounds.width, all.front().bounds.height};
}

gfx::Rect GtkDriver::work_area_nearest(gfx::Rect rect) {
    std::optional<Monitor> monitor = nearest_monitor(monitors(), rect);
    // An empty rect when no monitor is found.
    return monitor ? monitor->work_area : gfx::Rect{};
}

void GtkDriver::apply_shape(Toplevel& window, gfx::Size size) {
    // Rectangular windows are never shaped, and a shaped window is shaped again only when its size
    // changes.
    if (window.shape == WindowShape::rectangle || size == window.shaped_size)
        return;
    window.shaped_size = size;
    cairo_region_t* region = region_of(window.shape, size);
    gtk_widget_shape_combine_region(window.widget, region);
    // The same region bounds both drawing and input, so clicks outside the shape fall through to
    // whatever lies beneath.
    gtk_widget_input_shape_combine_region(window.widget, region);
    cairo_region_destroy(region);
}

} // namespace display
