/*
 * Implements Control's construction, its default own-property store and its protected services.
 * Each service acts through the owning LoadedWindow and does nothing, or returns an empty, false
 * or zero value, while m_window is null. Display calls go through the runtime's on_display(), so
 * they run at once on the user-interface thread and are posted there from any other thread.
 */
#include "platform/runtime/control.h"

#include "platform/runtime/form_runtime.h"
#include "platform/runtime/loaded_window.h"

namespace runtime {

// Each geometry field goes through bound_common_value(), the same bounding the runtime applies to
// later geometry writes, so declared and written rectangles share one range.
Control::Control(const ControlDecl& declaration)
    : m_id(declaration.id), m_type(declaration.type), m_name(declaration.name),
      m_rect{bound_common_value(CommonProperty::left, declaration.geometry.x),
             bound_common_value(CommonProperty::top, declaration.geometry.y),
             bound_common_value(CommonProperty::width, declaration.geometry.width),
             bound_common_value(CommonProperty::height, declaration.geometry.height)},
      m_visible(declaration.visible), m_disabled(declaration.disabled), m_tag(declaration.tag) {}

Control::~Control() = default;

// An index that was never written reads as an empty PropertyValue.
PropertyValue Control::read_own_property(PropertyIndex index) const {
    auto it = m_own.find(index.number());
    return it == m_own.end() ? PropertyValue() : it->second;
}

void Control::write_own_property(PropertyIndex index, const PropertyValue& value) {
    m_own[index.number()] = value;
}

void Control::invalidate() {
    if (!m_window)
        return;
    // A frame paints the whole client area, so any change to it repaints the whole window; any
    // other control repaints just its rectangle, which is already in window coordinates.
    if (is_window_frame())
        m_window->invalidate_all();
    else
        m_window->invalidate(m_rect);
}

void Control::invalidate(gfx::Rect local) {
    if (!m_window)
        return;
    // Local coordinates are shifted by the control's origin, except for a frame, whose origin is
    // the window's: a control at (10, 20) invalidating local (0, 0, 5, 5) damages window (10, 20,
    // 5, 5).
    gfx::Point origin = is_window_frame() ? gfx::Point{} : gfx::Point{m_rect.x, m_rect.y};
    m_window->invalidate(local.translated(origin.x, origin.y));
}

void Control::invalidate_window() {
    if (m_window)
        m_window->invalidate_all();
}

void Control::raise_event(EventNumber event, std::initializer_list<int> arguments) {
    if (m_window)
        m_window->raise(m_id, event.number(), std::vector<int>(arguments));
}

gfx::Size Control::window_size() const {
    return m_window ? m_window->client_size() : gfx::Size{};
}

gfx::Rect Control::window_rect() const {
    return m_window ? m_window->rect() : gfx::Rect{};
}

bool Control::window_active() const {
    return m_window && m_window->active();
}

void Control::begin_window_move(gfx::Point screen_point) {
    if (!m_window)
        return;
    // On the user-interface thread this runs at once; from elsewhere it is posted and skipped if
    // the window was closed or reloaded by then.
    m_window->runtime().on_display(*m_window, [screen_point](LoadedWindow& w, display::Driver& d) {
        d.begin_move(w.handle(), screen_point);
    });
}

void Control::begin_window_resize(display::ResizeEdge edge, gfx::Point screen_point) {
    if (!m_window)
        return;
    m_window->runtime().on_display(*m_window,
                                   [edge, screen_point](LoadedWindow& w, display::Driver& d) {
                                       d.begin_resize(w.handle(), edge, screen_point);
                                   });
}

void Control::set_cursor(display::Cursor cursor) {
    if (!m_window)
        return;
    m_window->runtime().on_display(*m_window, [cursor](LoadedWindow& w, display::Driver& d) {
        d.set_cursor(w.handle(), cursor);
    });
}

void Control::take_focus() {
    if (m_window)
        m_window->set_focus(this);
}

bool Control::has_focus() const {
    return m_window && m_window->focus() == this;
}

ControlTimerId Control::start_timer(std::chrono::milliseconds interval) {
    return m_window ? m_window->start_timer(*this, interval) : 0;
}

void Control::stop_timer(ControlTimerId timer) {
    if (m_window)
        m_window->stop_timer(timer);
}

} // namespace runtime
