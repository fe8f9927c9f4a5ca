#pragma once

// Control: the base of every control that a window holds (the runtime's Label and PicBox, the
// kit's WindowEx, ButtonEx and IconboxEx). The runtime creates controls by type name through
// factories (control_registry.h), keeps them in the window's model under its lock, paints them
// and routes input to them.
//
// Every virtual is called with the runtime lock held. paint() and the input hooks run on the
// user-interface thread; the property hooks run on the thread that reads or writes the property
// (the worker's writes included), so a control keeps no thread affinity of its own.
//
// Painting: the window is painted bottom-up into one surface: the window background, then the
// frame control (is_window_frame(); it paints the whole client area through a painter at the
// window's origin), then every other control whose is_drawn() is true, in declared order, each
// through a painter translated to its origin and clipped to its rectangle, to the frame's
// child_clip_rect() and to the damaged area.
//
// Input: the mouse goes to the topmost drawn control under the pointer inside the frame's clip,
// else to the frame (positions relative to the control; the frame's origin is the window's).
// A press captures the mouse for that control until the last button is released. Keys go to the
// focused control; one that does not take a key leaves it to the window (Esc closes a window
// whose esc_closes is on).
//
// Services (protected) may be called from any hook, or from inside with_control(); events
// raised are delivered after the runtime lock is released, on the user-interface thread.

#include "platform/display/input.h"
#include "platform/display/window_types.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/painter.h"
#include "platform/runtime/declaration.h"
#include "platform/runtime/event.h"
#include "platform/runtime/ids.h"
#include "platform/runtime/property.h"
#include "platform/runtime/value.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace runtime {

class FormRuntime;
class LoadedWindow;

// A mouse event as a control sees it.
struct ControlMouseEvent {
    display::MouseAction action = display::MouseAction::move;
    display::MouseButton button = display::MouseButton::none;
    gfx::Point position;        // relative to the control
    gfx::Point window_position; // relative to the window's client area
    gfx::Point screen_position;
    display::Modifiers modifiers;
    int wheel_delta = 0; // 120 per notch, positive away from the user
};

// A control's own timer; 0 is none.
using ControlTimerId = std::uint32_t;

class Control {
public:
    // Takes identity and common properties from the declaration. The runtime then writes each
    // declared own property through write_own_property(), in declared order.
    explicit Control(const ControlDecl& declaration);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlId id() const { return m_id; }
    WindowId window_id() const { return m_window_id; }
    const std::string& type_name() const { return m_type; }
    const text::Text& name() const { return m_name; }

    // Common properties as stored (bounded).
    gfx::Rect rect() const { return m_rect; }
    bool visible() const { return m_visible; }
    bool disabled() const { return m_disabled; }
    const text::Text& tag() const { return m_tag; }
    std::int32_t mouse_pointer() const { return m_mouse_pointer; }

    // Own properties (index 8 and above). The default keeps each value as written and reads
    // back what was written (nothing when never written).
    virtual PropertyValue read_own_property(PropertyIndex index) const;
    virtual void write_own_property(PropertyIndex index, const PropertyValue& value);
    // Told after a common property changed; the runtime has already repainted the old and the
    // new area.
    virtual void common_property_changed(CommonProperty) {}

    // Drawn at all; kit controls answer with their own visibility property instead.
    virtual bool is_drawn() const { return m_visible; }
    virtual void paint(gfx::Painter&) {}

    // A frame paints the whole window under the other controls and gets the mouse where no
    // other control is hit.
    virtual bool is_window_frame() const { return false; }
    // Client-area rectangle that the other controls are clipped to (frames only).
    virtual std::optional<gfx::Rect> child_clip_rect() const { return std::nullopt; }

    virtual void mouse_pressed(const ControlMouseEvent&) {}
    virtual void mouse_released(const ControlMouseEvent&) {}
    // The second press of a double-click (press, release, double-click, release).
    virtual void mouse_double_clicked(const ControlMouseEvent&) {}
    virtual void mouse_moved(const ControlMouseEvent&) {}
    // The pointer left the control (or the window).
    virtual void mouse_left() {}
    virtual void mouse_wheel(const ControlMouseEvent&) {}

    // A control that accepts the focus gets it when pressed.
    virtual bool accepts_focus() const { return false; }
    virtual void focus_changed(bool /*focused*/) {}
    // True when the control takes the key for itself.
    virtual bool key_pressed(const display::KeyEvent&) { return false; }

    virtual void timer_fired(ControlTimerId) {}
    // The window's client size changed.
    virtual void window_resized(gfx::Size) {}

protected:
    // Repaints the control (or a part of it, in control coordinates) soon; repaints coalesce.
    void invalidate();
    void invalidate(gfx::Rect local);
    // Repaints the whole window (frames).
    void invalidate_window();
    // Queues the event for the handler bound to it, if any.
    void raise_event(EventNumber event, std::initializer_list<int> arguments = {});

    gfx::Size window_size() const;
    // The window's outer rectangle on the screen.
    gfx::Rect window_rect() const;
    bool window_active() const;

    // User-interface thread (input hooks): the window manager's move or sizing of the window,
    // the cursor over the window, the focus.
    void begin_window_move(gfx::Point screen_point);
    void begin_window_resize(display::ResizeEdge edge, gfx::Point screen_point);
    void set_cursor(display::Cursor cursor);
    void take_focus();
    bool has_focus() const;

    // Periodic timers that call timer_fired() on the user-interface thread until stopped or the
    // window goes; any thread.
    ControlTimerId start_timer(std::chrono::milliseconds interval);
    void stop_timer(ControlTimerId timer);

private:
    friend class LoadedWindow;
    friend class FormRuntime;

    ControlId m_id;
    WindowId m_window_id{};
    std::string m_type;
    text::Text m_name;
    gfx::Rect m_rect;
    bool m_visible;
    bool m_disabled;
    text::Text m_tag;
    std::int32_t m_mouse_pointer = 0;
    std::map<int, PropertyValue> m_own;
    LoadedWindow* m_window = nullptr;
};

} // namespace runtime
