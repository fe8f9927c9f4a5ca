#include "platform/display/gtk/gtk_driver.h"

#include "platform/display/gtk/echo_filter.h"
#include "platform/display/gtk/input_translation.h"
#include "platform/display/gtk/task_queue.h"
#include "platform/display/nearest_monitor.h"
#include "platform/display/shape.h"
#include "platform/text/code_page.h"

#include <cassert>
#include <clocale>
#include <cmath>
#include <exception>
#include <future>
#include <gtk/gtk.h>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace display {

namespace {

using Clock = std::chrono::steady_clock;

// A timer of 0 ms or a flood of input must not hold dispatch_pending() forever.
constexpr int max_dispatch_rounds = 256;

constexpr gint input_events = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                              GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                              GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK |
                              GDK_STRUCTURE_MASK;

gfx::Rect rect_of(const GdkRectangle& r) {
    return {r.x, r.y, r.width, r.height};
}

WindowState state_of(GdkWindowState state) {
    if (state & GDK_WINDOW_STATE_ICONIFIED)
        return WindowState::minimized;
    if (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN))
        return WindowState::maximized;
    return WindowState::normal;
}

Modifiers modifiers_of(guint state) {
    return {(state & GDK_CONTROL_MASK) != 0, (state & GDK_SHIFT_MASK) != 0,
            (state & GDK_MOD1_MASK) != 0};
}

std::optional<MouseButton> button_of(guint button) {
    switch (button) {
    case GDK_BUTTON_PRIMARY:
        return MouseButton::left;
    case GDK_BUTTON_MIDDLE:
        return MouseButton::middle;
    case GDK_BUTTON_SECONDARY:
        return MouseButton::right;
    default:
        return std::nullopt;
    }
}

GdkWindowEdge edge_of(ResizeEdge edge) {
    switch (edge) {
    case ResizeEdge::left:
        return GDK_WINDOW_EDGE_WEST;
    case ResizeEdge::right:
        return GDK_WINDOW_EDGE_EAST;
    case ResizeEdge::top:
        return GDK_WINDOW_EDGE_NORTH;
    case ResizeEdge::bottom:
        return GDK_WINDOW_EDGE_SOUTH;
    case ResizeEdge::top_left:
        return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeEdge::top_right:
        return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeEdge::bottom_left:
        return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeEdge::bottom_right:
        return GDK_WINDOW_EDGE_SOUTH_EAST;
    }
    return GDK_WINDOW_EDGE_SOUTH_EAST;
}

const char* cursor_name(Cursor cursor) {
    switch (cursor) {
    case Cursor::arrow:
        return "default";
    case Cursor::size_we:
        return "ew-resize";
    case Cursor::size_ns:
        return "ns-resize";
    case Cursor::size_nwse:
        return "nwse-resize";
    case Cursor::size_nesw:
        return "nesw-resize";
    case Cursor::size_all:
        return "move";
    case Cursor::hand:
        return "pointer";
    case Cursor::ibeam:
        return "text";
    case Cursor::wait:
        return "wait";
    }
    return "default";
}

// The window system knows no empty windows.
gfx::Size drawable_size(gfx::Size size) {
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

// One rectangle per run of rows that share a span.
cairo_region_t* region_of(WindowShape shape, gfx::Size size) {
    cairo_region_t* region = cairo_region_create();
    std::vector<RowSpan> rows = shape_rows(shape, size);
    std::size_t top = 0;
    while (top < rows.size()) {
        std::size_t bottom = top + 1;
        while (bottom < rows.size() && rows[bottom] == rows[top])
            ++bottom;
        cairo_rectangle_int_t run{rows[top].begin, int(top), rows[top].end - rows[top].begin,
                                  int(bottom - top)};
        if (run.width > 0)
            cairo_region_union_rectangle(region, &run);
        top = bottom;
    }
    return region;
}

// The box's icon follows the style's icon nibble; the only buttons are OK.
GtkMessageType message_type_of(int style) {
    constexpr int icon_bits = 0xF0;
    return (style & icon_bits) == message_box_icon_error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER;
}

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

// The user-interface thread's queue as an event source of the main loop. It may recurse, so
// that posted tasks keep running while a task runs a nested loop (a modal box).
struct QueueSource {
    GSource base;
    GtkDriver* driver;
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
    void set_title(WindowHandle window, std::string_view cp936_title) override;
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
    int message_box(const MessageBoxRequest& request) override;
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
    GtkWidget* open_dialog(const MessageBoxRequest& request, std::function<void(int)> on_closed);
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

// --- Trampolines from C signals and sources ---

Toplevel& toplevel(gpointer data) {
    return *static_cast<Toplevel*>(data);
}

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

struct TimerRef {
    GtkDriver* driver;
    TimerId timer;
};

gboolean timer_source(gpointer data) {
    auto* ref = static_cast<TimerRef*>(data);
    ref->driver->on_timer(ref->timer);
    return G_SOURCE_CONTINUE; // stop_timer() removes the source
}

void free_timer_ref(gpointer data) {
    delete static_cast<TimerRef*>(data);
}

struct WindowRef {
    GtkDriver* driver;
    WindowHandle window;
};

gboolean settle_source(gpointer data) {
    auto* ref = static_cast<WindowRef*>(data);
    return ref->driver->settle(ref->window) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void free_window_ref(gpointer data) {
    delete static_cast<WindowRef*>(data);
}

gboolean queue_prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return reinterpret_cast<QueueSource*>(source)->driver->has_queued();
}

gboolean queue_check(GSource* source) {
    return reinterpret_cast<QueueSource*>(source)->driver->has_queued();
}

gboolean queue_dispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<QueueSource*>(source)->driver->run_queued();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs queue_source_funcs = {queue_prepare, queue_check, queue_dispatch,
                                   nullptr,       nullptr,     nullptr};

using DialogAnswer = std::function<void(int)>;

void dialog_response_signal(GtkDialog* dialog, gint, gpointer data) {
    // Every way of closing a box with one OK button answers OK.
    (*static_cast<DialogAnswer*>(data))(message_box_result_ok);
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void free_dialog_answer(gpointer data, GClosure*) {
    delete static_cast<DialogAnswer*>(data);
}

// --- The driver ---

GtkDriver::GtkDriver() {
    m_queue_source = g_source_new(&queue_source_funcs, sizeof(QueueSource));
    reinterpret_cast<QueueSource*>(m_queue_source)->driver = this;
    g_source_set_priority(m_queue_source, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(m_queue_source, TRUE);
    g_source_attach(m_queue_source, nullptr);
}

GtkDriver::~GtkDriver() {
    for (auto& [id, timer] : m_timers)
        g_source_remove(timer->source);
    g_source_destroy(m_queue_source);
    g_source_unref(m_queue_source);
    if (!m_closed)
        destroy_all();
}

void GtkDriver::destroy_all() {
    while (!m_windows.empty())
        destroy_window(m_windows.begin()->first);
    if (m_owner)
        gtk_widget_destroy(std::exchange(m_owner, nullptr));
    for (auto& [shape, cursor] : m_cursors)
        g_object_unref(cursor);
    m_cursors.clear();
}

Toplevel* GtkDriver::find(WindowHandle window) {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

// Windows without a taskbar button belong to this window, which is never shown.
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
    auto window = std::make_unique<Toplevel>(options.outer);
    window->driver = this;
    window->handle = m_next_window++;
    window->shape = options.shape;
    window->widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* gtk_window = window->window();
    gtk_window_set_decorated(gtk_window, FALSE);
    gtk_widget_set_app_paintable(window->widget, TRUE);
    gtk_window_set_title(gtk_window, text::gbk_to_utf8(options.title).c_str());
    if (!options.show_in_taskbar) {
        gtk_window_set_skip_taskbar_hint(gtk_window, TRUE);
        gtk_window_set_skip_pager_hint(gtk_window, TRUE);
        gtk_window_set_transient_for(gtk_window, owner_window());
    }
    gfx::Size size = drawable_size({options.outer.width, options.outer.height});
    gtk_window_move(gtk_window, options.outer.x, options.outer.y);
    gtk_window_resize(gtk_window, size.width, size.height);
    gtk_widget_add_events(window->widget, input_events);

    gpointer data = window.get();
    g_signal_connect(window->widget, "draw", G_CALLBACK(draw_signal), data);
    g_signal_connect(window->widget, "configure-event", G_CALLBACK(configure_signal), data);
    g_signal_connect(window->widget, "window-state-event", G_CALLBACK(window_state_signal), data);
    g_signal_connect(window->widget, "key-press-event", G_CALLBACK(key_press_signal), data);
    g_signal_connect(window->widget, "button-press-event", G_CALLBACK(button_signal), data);
    g_signal_connect(window->widget, "button-release-event", G_CALLBACK(button_signal), data);
    g_signal_connect(window->widget, "motion-notify-event", G_CALLBACK(motion_signal), data);
    g_signal_connect(window->widget, "leave-notify-event", G_CALLBACK(leave_signal), data);
    g_signal_connect(window->widget, "scroll-event", G_CALLBACK(scroll_signal), data);
    g_signal_connect(window->widget, "focus-in-event", G_CALLBACK(focus_in_signal), data);
    g_signal_connect(window->widget, "focus-out-event", G_CALLBACK(focus_out_signal), data);
    g_signal_connect(window->widget, "delete-event", G_CALLBACK(delete_signal), data);

    gtk_widget_realize(window->widget);
    apply_shape(*window, size);
    WindowHandle handle = window->handle;
    m_windows.emplace(handle, std::move(window));
    return handle;
}

void GtkDriver::destroy_window(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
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
    expect_rect(*window, outer);
    gfx::Size size = drawable_size({outer.width, outer.height});
    gtk_window_move(window->window(), outer.x, outer.y);
    gtk_window_resize(window->window(), size.width, size.height);
    apply_shape(*window, size);
}

void GtkDriver::set_title(WindowHandle handle, std::string_view cp936_title) {
    if (Toplevel* window = find(handle))
        gtk_window_set_title(window->window(), text::gbk_to_utf8(cp936_title).c_str());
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
    if (!window->maximized)
        window->before_maximize = window->geometry.known();
    window->maximized = true;
    expect_state(*window, WindowState::maximized);
    gtk_window_deiconify(window->window());
    gtk_window_maximize(window->window());
}

void GtkDriver::restore(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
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
    cairo_surface_flush(content);
    unsigned char* data = cairo_image_surface_get_data(content);
    int stride = cairo_image_surface_get_stride(content);
    for (int y = damage.top(); y < damage.bottom(); ++y) {
        const std::uint32_t* from = surface.scanline(y) + damage.left();
        auto* to = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride) + damage.left();
        std::copy(from, from + damage.width, to);
    }
    cairo_surface_mark_dirty_rectangle(content, damage.x, damage.y, damage.width, damage.height);
    gtk_widget_queue_draw_area(window->widget, damage.x, damage.y, damage.width, damage.height);
}

void GtkDriver::begin_move(WindowHandle handle, gfx::Point screen_point) {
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
    return (state & (first_button_mask << (m_press.button - 1))) != 0;
}

// The window manager takes the press over and sees its release; for the window the button is
// up now, so that the runtime lets the pressed control go.
void GtkDriver::hand_press_over(WindowHandle window) {
    m_press.held = false;
    MouseEvent release = m_press.event;
    release.action = MouseAction::release;
    deliver_mouse(window, release);
}

GdkCursor* GtkDriver::cursor(Cursor shape) {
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
    if (all.empty())
        return {};
    return {all.front().bounds.width, all.front().bounds.height};
}

gfx::Rect GtkDriver::work_area_nearest(gfx::Rect rect) {
    std::optional<Monitor> monitor = nearest_monitor(monitors(), rect);
    return monitor ? monitor->work_area : gfx::Rect{};
}

void GtkDriver::apply_shape(Toplevel& window, gfx::Size size) {
    if (window.shape == WindowShape::rectangle || size == window.shaped_size)
        return;
    window.shaped_size = size;
    cairo_region_t* region = region_of(window.shape, size);
    gtk_widget_shape_combine_region(window.widget, region);
    gtk_widget_input_shape_combine_region(window.widget, region);
    cairo_region_destroy(region);
}

// A box without an owner belongs to the hidden owner window and stands in the screen's middle.
GtkWidget* GtkDriver::open_dialog(const MessageBoxRequest& request, DialogAnswer on_closed) {
    Toplevel* owner = find(request.owner);
    GtkWindow* parent = owner ? owner->window() : owner_window();
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, message_type_of(request.style),
                               GTK_BUTTONS_OK, "%s", text::gbk_to_utf8(request.text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), text::gbk_to_utf8(request.caption).c_str());
    gtk_window_set_position(GTK_WINDOW(dialog),
                            owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    g_signal_connect_data(dialog, "response", G_CALLBACK(dialog_response_signal),
                          new DialogAnswer(std::move(on_closed)), free_dialog_answer,
                          GConnectFlags(0));
    gtk_widget_show_all(dialog);
    return dialog;
}

int GtkDriver::message_box(const MessageBoxRequest& request) {
    if (!on_ui_thread()) {
        auto answer = std::make_shared<std::promise<int>>();
        std::future<int> button = answer->get_future();
        post([this, request, answer] {
            open_dialog(request, [answer](int result) { answer->set_value(result); });
        });
        return button.get();
    }
    std::optional<int> button;
    GtkWidget* dialog = open_dialog(request, [&button](int result) { button = result; });
    while (!button && !m_unwinding)
        g_main_context_iteration(nullptr, TRUE);
    if (!button)
        gtk_widget_destroy(dialog);
    rethrow_pending();
    return *button;
}

TimerId GtkDriver::start_timer(std::chrono::milliseconds interval, std::function<void()> tick) {
    TimerId id = m_next_timer++;
    auto timer = std::make_shared<Timer>();
    timer->tick = std::move(tick);
    timer->source =
        g_timeout_add_full(G_PRIORITY_DEFAULT, guint(std::max<long long>(interval.count(), 0)),
                           timer_source, new TimerRef{this, id}, free_timer_ref);
    m_timers.emplace(id, std::move(timer));
    return id;
}

void GtkDriver::stop_timer(TimerId id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    g_source_remove(found->second->source);
    m_timers.erase(found);
}

void GtkDriver::on_timer(TimerId id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    // The tick may stop its own timer: keep it alive until it returns.
    std::shared_ptr<Timer> timer = found->second;
    run_guarded(timer->tick);
}

void GtkDriver::run() {
    assert(on_ui_thread());
    while (!m_quit && !m_unwinding)
        g_main_context_iteration(nullptr, TRUE);
    m_quit = false;
    rethrow_pending();
}

void GtkDriver::quit() {
    m_quit = true;
    g_main_context_wakeup(nullptr);
}

void GtkDriver::dispatch_pending() {
    for (int round = 0; round < max_dispatch_rounds && !m_unwinding; ++round) {
        if (!g_main_context_iteration(nullptr, FALSE))
            break;
    }
    rethrow_pending();
}

void GtkDriver::close_display() {
    if (m_closed)
        return;
    destroy_all();
    GdkDisplay* display = gdk_display_get_default();
    gdk_display_flush(display);
    gdk_display_close(display);
    m_closed = true;
}

// Runs what was queued when the batch began, one task at a time, so that a nested loop inside a
// task takes the next ones.
void GtkDriver::run_queued() {
    for (std::size_t due = m_queue.size(); due > 0 && !m_unwinding; --due) {
        std::optional<TaskQueue::Task> task = m_queue.pop();
        if (!task)
            break;
        run_guarded(*task);
    }
}

void GtkDriver::run_guarded(const std::function<void()>& call) {
    if (m_unwinding)
        return;
    try {
        call();
    } catch (...) {
        m_unwinding = std::current_exception();
        g_main_context_wakeup(nullptr);
    }
}

void GtkDriver::rethrow_pending() {
    if (m_unwinding)
        std::rethrow_exception(std::exchange(m_unwinding, nullptr));
}

void GtkDriver::deliver(WindowHandle handle, std::function<void(Listener&)> call) {
    m_queue.push([this, handle, call = std::move(call)] {
        if (m_listener && find(handle))
            call(*m_listener);
    });
}

// --- What the window system reports ---

// A move and a sizing in one request reach the window system as a move, then a sizing; the
// echo carries the size that the window system can give (never an empty one).
void GtkDriver::expect_rect(Toplevel& window, gfx::Rect outer) {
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
    if (window->placing_until && now >= *window->placing_until) {
        window->placing_until.reset();
        report_rect(*window, window->geometry.observe(current_outer(*window), now));
    }
    report_rect(*window, window->geometry.settle(now));
    report_state(*window, window->state.settle(now));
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
    window.maximized = (event.new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    report_state(window, window.state.observe(state_of(event.new_window_state), Clock::now()));
}

void GtkDriver::on_key_press(Toplevel& window, const GdkEventKey& event) {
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

MouseEvent mouse_event(MouseAction action, MouseButton button, double x, double y, double x_root,
                       double y_root, guint state) {
    MouseEvent event;
    event.action = action;
    event.button = button;
    event.position = {int(std::floor(x)), int(std::floor(y))};
    event.screen_position = {int(std::floor(x_root)), int(std::floor(y_root))};
    event.modifiers = modifiers_of(state);
    return event;
}

// The window system reports a double-click as press, release, press, double-press, release;
// the runtime wants the second press reported as the double-click, so a press that the
// double-press follows at once is left out.
bool double_press_follows(const GdkEventButton& press) {
    GdkEvent* next = gdk_event_peek();
    if (!next)
        return false;
    bool follows = next->type == GDK_2BUTTON_PRESS && next->button.window == press.window &&
                   next->button.button == press.button;
    gdk_event_free(next);
    return follows;
}

void GtkDriver::on_button(Toplevel& window, const GdkEventButton& event) {
    std::optional<MouseButton> button = button_of(event.button);
    if (!button)
        return;
    MouseAction action;
    switch (event.type) {
    case GDK_BUTTON_PRESS:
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
        notches_down = event.delta_y;
        break;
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
    deliver(window.handle,
            [handle = window.handle](Listener& listener) { listener.on_close_requested(handle); });
}

} // namespace

std::unique_ptr<Driver> open_gtk_driver() {
    // Windows here are placed by the program; a display server that lets programs place their
    // windows is preferred where there is one.
    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    // The toolkit takes the user's locale; numbers keep being written and read the C way.
    setlocale(LC_NUMERIC, "C");
    return std::make_unique<GtkDriver>();
}

} // namespace display
