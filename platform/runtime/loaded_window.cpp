/*
 * Keeps one open window's display window, controls, geometry state and paint damage in step with
 * its WindowRecord. create builds the display window from the record, then create_controls builds
 * the declared controls and picks out the frame. Every geometry change, whether made by the
 * program (set_rect, minimize, maximize, restore) or by the window manager (system_rect_changed,
 * system_state_changed), goes through change_rect. change_rect updates the record, tells controls
 * of resizes, damages the surface and queues moved and resized events. Damage collects in m_damage
 * until paint redraws that area on the bitmap surface and presents it. Mouse input is routed by
 * hit testing with capture, hover and focus, and timers live in m_timers while their display side
 * is started and stopped through on_display.
 */
#include "platform/runtime/loaded_window.h"

#include "platform/gfx/painter.h"
#include "platform/runtime/control_registry.h"
#include "platform/runtime/form_runtime.h"
#include "platform/text/code_page.h"

#include <algorithm>

namespace runtime {

namespace {

// Bounding rectangle of two rectangles; an empty one contributes nothing, so uniting with the
// empty m_damage simply yields the other rectangle. The width and height are taken as the far
// edges minus the near ones.
gfx::Rect united(gfx::Rect a, gfx::Rect b) {
    if (a.is_empty())
        return b;
    if (b.is_empty())
        return a;
    int l = std::min(a.left(), b.left());
    int t = std::min(a.top(), b.top());
    int r = std::max(a.right(), b.right());
    int bottom = std::max(a.bottom(), b.bottom());
    return {l, t, r - l, bottom - t};
}

// A property missing from record.own reads as 0, so an absent window_state, show_in_taskbar,
// esc_closes or background_color behaves as 0.
int own_int(const WindowRecord& record, WindowProperty property) {
    auto it = record.own.find(int(property));
    return it == record.own.end() ? 0 : int_of(it->second);
}

// Only the rounded value gives a rounded window; any other value, including an absent one, gives a
// rectangle.
display::WindowShape shape_of(const WindowRecord& record) {
    return own_int(record, WindowProperty::window_shape) == int(WindowShapeValue::rounded)
               ? display::WindowShape::rounded
               : display::WindowShape::rectangle;
}

// Titles cross to the display as UTF-8.
std::string utf8_title_of(const WindowRecord& record) {
    // An absent title gives an empty string; a present one is converted from GBK text.
    auto it = record.own.find(int(WindowProperty::window_title));
    return it == record.own.end() ? std::string() : text::gbk_to_utf8(text_of(it->second));
}

// A window-frame control gets mouse positions in window coordinates; any other control gets them
// relative to its own rectangle's top-left corner.
gfx::Point origin_of(const Control& control) {
    return control.is_window_frame() ? gfx::Point{}
                                     : gfx::Point{control.rect().x, control.rect().y};
}

} // namespace

// Only stores its references; no display window exists until create runs.
LoadedWindow::LoadedWindow(FormRuntime& runtime, WindowRecord& record, WindowId id,
                           std::uint64_t instance)
    : m_runtime(runtime), m_record(record), m_id(id), m_instance(instance) {}

LoadedWindow::~LoadedWindow() = default;

// --- creation ------------------------------------------------------------------------------

void LoadedWindow::create() {
    gfx::Rect outer = m_record.rect;
    // Centring uses the primary screen, and the result is bounded as a left/top value would be.
    // For example, an 800-wide window on a 1920-wide screen gets x = (1920 - 800) / 2 = 560. It is
    // written back to the record so rect() reports it.
    if (own_int(m_record, WindowProperty::window_state) == int(WindowStateValue::centred)) {
        gfx::Size screen = m_runtime.driver().primary_screen_size();
        outer.x = bound_common_value(CommonProperty::left, (screen.width - outer.width) / 2);
        outer.y = bound_common_value(CommonProperty::top, (screen.height - outer.height) / 2);
        m_record.rect = outer;
    }
    // Seeds the rectangle that a later restore from maximised comes back to.
    m_normal_rect = outer;
    display::WindowOptions options;
    options.outer = outer;
    options.title = utf8_title_of(m_record);
    options.show_in_taskbar = own_int(m_record, WindowProperty::show_in_taskbar) != 0;
    options.shape = shape_of(m_record);
    m_handle = m_runtime.driver().create_window(options);
    // The whole client area starts damaged so the first paint draws everything.
    m_damage = {0, 0, outer.width, outer.height};
}

void LoadedWindow::create_controls() {
    // Controls are appended in declaration order, which later sets paint order and reverse
    // hit-test order. m_window is set before the own-property writes, because those writes may
    // invalidate or start timers through the window. Only non-common settings are written here.
    for (const ControlDecl& declaration : m_record.declaration->controls) {
        std::unique_ptr<Control> control = create_control(declaration);
        control->m_window = this;
        control->m_window_id = m_id;
        Control& created = *control;
        m_controls.push_back(std::move(control));
        for (const PropertySetting& setting : declaration.properties)
            if (!setting.index.is_common())
                created.write_own_property(setting.index, setting.value);
    }
    // The first window-frame control found becomes m_frame; it is painted first and is the
    // hit-test fallback.
    for (auto& control : m_controls) {
        if (control->is_window_frame()) {
            m_frame = control.get();
            break;
        }
    }
}

Control* LoadedWindow::find_control(ControlId id) {
    // Linear search in declared order; nullptr when no control has that id.
    for (auto& control : m_controls)
        if (control->id() == id)
            return control.get();
    return nullptr;
}

void LoadedWindow::raise(ControlId control, int event, std::vector<int> arguments) {
    // Events are not delivered here but queued on the runtime, tagged with this window's id and
    // instance.
    m_runtime.queue_event({m_id, m_instance, control, event, std::move(arguments)});
}

// --- geometry and state --------------------------------------------------------------------

gfx::Rect LoadedWindow::rect() const {
    return m_record.rect;
}

gfx::Size LoadedWindow::client_size() const {
    return {m_record.rect.width, m_record.rect.height};
}

void LoadedWindow::change_rect(gfx::Rect outer) {
    // Controls learn the new client size before the surface is damaged. The damage is skipped
    // while minimised, since nothing is drawn then. moved is queued before resized; a pure move,
    // say from x 0 to x 10 at the same size, raises only moved.
    gfx::Rect old = m_record.rect;
    m_record.rect = outer;
    bool moved = old.x != outer.x || old.y != outer.y;
    bool resized = old.width != outer.width || old.height != outer.height;
    if (resized) {
        for (auto& control : m_controls)
            control->window_resized({outer.width, outer.height});
        if (m_state != display::WindowState::minimized)
            invalidate_all();
    }
    if (moved)
        raise(ControlId::window, int(WindowEvent::moved), {});
    if (resized)
        raise(ControlId::window, int(WindowEvent::resized), {});
}

void LoadedWindow::set_rect(gfx::Rect outer) {
    // No event is raised and the display is not touched here; the stored rectangle takes effect on
    // the next restore to normal.
    if (m_state == display::WindowState::minimized) {
        // A minimised window keeps its iconic rectangle; the write is where it comes back to.
        m_before_minimize = outer;
        return;
    }
    change_rect(outer);
    // Only a normal-state write becomes the restore target for leaving maximised.
    if (m_state == display::WindowState::normal)
        m_normal_rect = outer;
    // The display update is deferred through on_display, and the rectangle is read when that call
    // runs.
    m_runtime.on_display(*this, [](LoadedWindow& window, display::Driver& driver) {
        driver.set_rect(window.m_handle, window.rect());
    });
}

void LoadedWindow::system_rect_changed(gfx::Rect outer) {
    // Window-manager rectangles while minimised are the iconic ones and are not recorded.
    if (m_state == display::WindowState::minimized)
        return;
    change_rect(outer);
    if (m_state == display::WindowState::normal)
        m_normal_rect = outer;
}

void LoadedWindow::system_state_changed(display::WindowState state) {
    // A repeated report of the current state does nothing. In every branch m_state is set before
    // change_rect, so change_rect sees the new state; for example, it skips the full damage when
    // entering minimised.
    if (state == m_state)
        return;
    switch (state) {
    case display::WindowState::minimized:
        // The rectangle and state before minimising are kept so leaving minimised can return to
        // either the normal or the maximised geometry.
        m_before_minimize = rect();
        m_state_before_minimize = m_state;
        m_state = state;
        change_rect(iconic_rect);
        break;
    case display::WindowState::maximized: {
        // Coming back from a minimise that began maximised reuses the maximised rectangle saved at
        // minimise time. Otherwise the work area nearest the normal rectangle is used, and
        // m_normal_rect is first refreshed from the current rectangle (if normal) or from the
        // pre-minimise one (if the minimise began normal).
        bool back_to_maximized = m_state == display::WindowState::minimized &&
                                 m_state_before_minimize == display::WindowState::maximized;
        if (m_state == display::WindowState::normal)
            m_normal_rect = rect();
        else if (m_state == display::WindowState::minimized && !back_to_maximized)
            m_normal_rect = m_before_minimize;
        m_state = state;
        change_rect(back_to_maximized ? m_before_minimize
                                      : m_runtime.driver().work_area_nearest(m_normal_rect));
        break;
    }
    case display::WindowState::normal: {
        // Leaving a minimise that began normal returns to the rectangle held before minimising;
        // leaving maximised, or a minimise that began maximised, returns to m_normal_rect.
        gfx::Rect target = m_state == display::WindowState::minimized &&
                                   m_state_before_minimize == display::WindowState::normal
                               ? m_before_minimize
                               : m_normal_rect;
        m_state = state;
        change_rect(target);
        break;
    }
    }
}

void LoadedWindow::minimize() {
    // The display is told to minimise before the iconic rectangle is recorded; no display
    // rectangle is set, since the window manager places the icon.
    if (m_state == display::WindowState::minimized)
        return;
    m_before_minimize = rect();
    m_state_before_minimize = m_state;
    m_state = display::WindowState::minimized;
    m_runtime.driver().minimize(m_handle);
    change_rect(iconic_rect);
}

void LoadedWindow::normal_restore() {
    // The target is chosen as in the normal branch of system_state_changed, but because the
    // program initiated it, the display is restored and given the rectangle directly.
    gfx::Rect target = m_state == display::WindowState::minimized &&
                               m_state_before_minimize == display::WindowState::normal
                           ? m_before_minimize
                           : m_normal_rect;
    m_state = display::WindowState::normal;
    m_runtime.driver().restore(m_handle);
    change_rect(target);
    m_runtime.driver().set_rect(m_handle, target);
}

void LoadedWindow::maximize() {
    // Restoring first lets m_normal_rect capture a normal-state rectangle. The work area is looked
    // up near that rectangle, then applied to both the record and the display.
    if (m_state != display::WindowState::normal)
        normal_restore();
    m_normal_rect = rect();
    m_state = display::WindowState::maximized;
    m_runtime.driver().maximize(m_handle);
    gfx::Rect area = m_runtime.driver().work_area_nearest(rect());
    change_rect(area);
    m_runtime.driver().set_rect(m_handle, area);
}

void LoadedWindow::restore_and_centre() {
    if (m_state != display::WindowState::normal)
        normal_restore();
    // Centres on the primary screen from the normal-state size. When the result equals the current
    // rectangle, no event is raised and the display is left alone.
    gfx::Size screen = m_runtime.driver().primary_screen_size();
    gfx::Rect centred = rect();
    centred.x = (screen.width - centred.width) / 2;
    centred.y = (screen.height - centred.height) / 2;
    if (centred == rect())
        return;
    change_rect(centred);
    m_normal_rect = centred;
    m_runtime.driver().set_rect(m_handle, centred);
}

void LoadedWindow::restore() {
    // Does nothing when already normal.
    if (m_state != display::WindowState::normal)
        normal_restore();
}

void LoadedWindow::set_visible(bool visible) {
    // Showing damages the whole surface so the window is drawn in full; the display show or hide
    // is deferred through on_display.
    m_record.visible = visible;
    if (visible)
        invalidate_all();
    m_runtime.on_display(*this, [visible](LoadedWindow& window, display::Driver& driver) {
        if (visible)
            driver.show(window.m_handle);
        else
            driver.hide(window.m_handle);
    });
}

void LoadedWindow::title_changed() {
    // The title is read from the record when the deferred call runs, so it is the latest one.
    m_runtime.on_display(*this, [](LoadedWindow& window, display::Driver& driver) {
        driver.set_title(window.m_handle, utf8_title_of(window.m_record));
    });
}

// --- painting ------------------------------------------------------------------------------

gfx::Size LoadedWindow::surface_size() const {
    // While minimised, rect() is the iconic rectangle, so the size comes from the rectangle the
    // window returns to.
    gfx::Rect shown = m_state == display::WindowState::minimized ? m_before_minimize : rect();
    return {shown.width, shown.height};
}

void LoadedWindow::invalidate(gfx::Rect client_area) {
    gfx::Size size = surface_size();
    // Damage is clipped to the surface; an area wholly outside it neither grows m_damage nor
    // requests a paint.
    gfx::Rect area = client_area.intersected({0, 0, size.width, size.height});
    if (area.is_empty())
        return;
    m_damage = united(m_damage, area);
    request_paint();
}

void LoadedWindow::invalidate_all() {
    gfx::Size size = surface_size();
    m_damage = {0, 0, size.width, size.height};
    request_paint();
}

void LoadedWindow::request_paint() {
    // Schedules at most one paint until take_paint_request clears the flag; further requests only
    // add damage.
    if (std::exchange(m_paint_scheduled, true))
        return;
    m_runtime.schedule_paint(*this);
}

bool LoadedWindow::take_paint_request() {
    // Reports whether a paint was pending and clears the flag so the next request schedules again.
    return std::exchange(m_paint_scheduled, false);
}

void LoadedWindow::paint() {
    // Hidden or minimised windows keep their damage for later.
    if (!m_record.visible || m_state == display::WindowState::minimized)
        return;
    gfx::Size size = client_size();
    // A missing surface or a size change gets a new bitmap, and the whole of it counts as damaged.
    if (!m_surface || m_surface->size() != size) {
        m_surface = gfx::Bitmap::create(size);
        m_damage = {0, 0, size.width, size.height};
    }
    gfx::Rect area = m_damage.intersected({0, 0, size.width, size.height});
    // Damage is cleared before drawing, so only invalidations made during this paint carry over.
    m_damage = {};
    // A bitmap that could not be created leaves m_surface empty, and the paint ends here.
    if (!m_surface || area.is_empty())
        return;
    {
        // The painter is scoped so that it is finished with the surface before present copies the
        // area out.
        gfx::Painter painter(*m_surface);
        painter.add_clip_rect(area);
        paint_controls(painter, area);
    }
    m_runtime.driver().present(m_handle, *m_surface, area);
}

void LoadedWindow::paint_controls(gfx::Painter& painter, gfx::Rect area) {
    // The window's background colour fills the damaged area first; an absent property reads as 0.
    auto background = std::uint32_t(own_int(m_record, WindowProperty::background_color));
    painter.fill_rect_colorref(area, background);
    std::optional<gfx::Rect> clip;
    // The frame paints untranslated under its own saved state, and its child clip then bounds
    // every other control.
    if (m_frame && m_frame->is_drawn()) {
        gfx::PainterStateSaver saver(painter);
        m_frame->paint(painter);
        clip = m_frame->child_clip_rect();
    }
    for (auto& control : m_controls) {
        // Each control is clipped to its rectangle within the damaged area and the frame clip,
        // then translated so it paints from its own origin. Later controls therefore paint over
        // earlier ones.
        if (control.get() == m_frame || !control->is_drawn())
            continue;
        gfx::Rect visible = control->rect().intersected(area);
        if (clip)
            visible = visible.intersected(*clip);
        if (visible.is_empty())
            continue;
        gfx::PainterStateSaver saver(painter);
        painter.add_clip_rect(visible);
        painter.translate(control->rect().x, control->rect().y);
        control->paint(painter);
    }
}

// --- input ---------------------------------------------------------------------------------

Control* LoadedWindow::hit(gfx::Point client) const {
    // Searches controls in reverse paint order so the topmost one wins. Undrawn and disabled
    // controls are skipped, and points outside the frame's child clip hit no child.
    std::optional<gfx::Rect> clip;
    if (m_frame && m_frame->is_drawn())
        clip = m_frame->child_clip_rect();
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        Control* control = it->get();
        if (control == m_frame || !control->is_drawn() || control->disabled())
            continue;
        if (control->rect().contains(client) && (!clip || clip->contains(client)))
            return control;
    }
    // The frame takes any point not claimed by another control, provided it is drawn and enabled.
    if (m_frame && m_frame->is_drawn() && !m_frame->disabled())
        return m_frame;
    return nullptr;
}

ControlMouseEvent LoadedWindow::for_control(const Control& control,
                                            const display::MouseEvent& event) const {
    // The event is copied with its position rebased to the control's origin; window and screen
    // positions pass through unchanged.
    gfx::Point origin = origin_of(control);
    ControlMouseEvent e;
    e.action = event.action;
    e.button = event.button;
    e.position = {event.position.x - origin.x, event.position.y - origin.y};
    e.window_position = event.position;
    e.screen_position = event.screen_position;
    e.modifiers = event.modifiers;
    e.wheel_delta = event.wheel_delta;
    return e;
}

void LoadedWindow::set_hover(Control* control) {
    // Only the control being left is notified; the newly hovered control gets no call here.
    if (control == m_hover)
        return;
    if (m_hover)
        m_hover->mouse_left();
    m_hover = control;
}

void LoadedWindow::mouse(const display::MouseEvent& event) {
    // A disabled window drops all mouse input.
    if (m_record.disabled)
        return;
    using display::MouseAction;
    switch (event.action) {
    case MouseAction::press:
    case MouseAction::double_click: {
        // While a button is held, presses go to the captured control and hover is left alone.
        Control* target = m_capture ? m_capture : hit(event.position);
        if (!m_capture)
            set_hover(target);
        if (!target)
            return;
        // The first button down sets capture; the count keeps capture until every button is
        // released.
        if (m_buttons_down++ == 0)
            m_capture = target;
        if (target->accepts_focus())
            set_focus(target);
        if (event.action == MouseAction::press)
            target->mouse_pressed(for_control(*target, event));
        else
            target->mouse_double_clicked(for_control(*target, event));
        return;
    }
    case MouseAction::release: {
        // The target is taken before capture ends, so the captured control receives the release
        // that frees it. Hover is recomputed only once capture is gone.
        Control* target = m_capture ? m_capture : hit(event.position);
        if (m_buttons_down > 0 && --m_buttons_down == 0)
            m_capture = nullptr;
        if (target)
            target->mouse_released(for_control(*target, event));
        if (!m_capture)
            set_hover(hit(event.position));
        return;
    }
    case MouseAction::move: {
        // A captured control receives every move and hover does not change.
        if (m_capture) {
            m_capture->mouse_moved(for_control(*m_capture, event));
            return;
        }
        Control* target = hit(event.position);
        set_hover(target);
        if (target)
            target->mouse_moved(for_control(*target, event));
        return;
    }
    case MouseAction::leave:
        // Leaving the window clears hover unless a control holds capture.
        if (!m_capture)
            set_hover(nullptr);
        return;
    case MouseAction::wheel:
        // Wheel events go by hit test even during capture.
        if (Control* target = hit(event.position))
            target->mouse_wheel(for_control(*target, event));
        return;
    }
}

bool LoadedWindow::escape_closes(const display::KeyEvent& event) {
    // The focused control sees the key first; if it takes the key, the window does not close.
    if (m_focus && m_focus->key_pressed(event))
        return false;
    // Otherwise closing needs a bare Esc with no modifiers and a non-zero esc_closes property.
    return event.key == display::Key::escape && !event.modifiers.any() &&
           own_int(m_record, WindowProperty::esc_closes) != 0;
}

void LoadedWindow::set_focus(Control* control) {
    if (control == m_focus)
        return;
    // The old control loses focus before the new one gains it; passing nullptr only clears focus.
    Control* old = std::exchange(m_focus, control);
    if (old)
        old->focus_changed(false);
    if (control)
        control->focus_changed(true);
}

// --- timers --------------------------------------------------------------------------------

ControlTimerId LoadedWindow::start_timer(Control& control, std::chrono::milliseconds interval) {
    // Ids count up from 1 and are not reused, so 0 is never a live timer.
    ControlTimerId id = m_next_timer++;
    m_timers[id] = {&control, interval, 0};
    // The display timer starts in a deferred step, which does nothing if the entry is gone or
    // already has a display timer.
    m_runtime.on_display(*this, [id](LoadedWindow& window, display::Driver& driver) {
        auto it = window.m_timers.find(id);
        if (it == window.m_timers.end() || it->second.display_timer)
            return;
        // The tick callback captures the runtime, window id, instance and timer id by value, not
        // the window, so each tick goes back through the runtime.
        FormRuntime* runtime = &window.m_runtime;
        WindowId window_id = window.m_id;
        std::uint64_t instance = window.m_instance;
        it->second.display_timer = driver.start_timer(
            it->second.interval, [=] { runtime->timer_tick(window_id, instance, id); });
    });
    return id;
}

void LoadedWindow::stop_timer(ControlTimerId timer) {
    auto it = m_timers.find(timer);
    if (it == m_timers.end())
        return;
    // Clearing the control at once makes every later tick do nothing, even before the deferred
    // removal runs.
    it->second.control = nullptr;
    m_runtime.on_display(*this, [timer](LoadedWindow& window, display::Driver& driver) {
        auto it = window.m_timers.find(timer);
        // The deferred step leaves an entry whose control is set again and otherwise stops its
        // display timer and erases it.
        if (it == window.m_timers.end() || it->second.control)
            return;
        if (it->second.display_timer)
            driver.stop_timer(it->second.display_timer);
        window.m_timers.erase(it);
    });
}

void LoadedWindow::timer_tick(ControlTimerId timer) {
    auto it = m_timers.find(timer);
    // Ticks for unknown or stopped timers are ignored.
    if (it != m_timers.end() && it->second.control)
        it->second.control->timer_fired(timer);
}

void LoadedWindow::stop_all_timers() {
    // Stops display timers directly rather than through on_display, then forgets every entry.
    for (auto& [id, timer] : m_timers)
        if (timer.display_timer)
            m_runtime.driver().stop_timer(timer.display_timer);
    m_timers.clear();
}

} // namespace runtime
