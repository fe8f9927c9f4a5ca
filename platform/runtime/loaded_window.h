#pragma once

// An open window (internal): its display window, its controls in declared order, its
// geometry and state machine (normal, minimised, maximised), its surface and damaged area, and
// the routing of input to its controls. Every member is used with the runtime lock held.

#include "platform/display/driver.h"
#include "platform/gfx/bitmap.h"
#include "platform/runtime/control.h"
#include "platform/runtime/declaration.h"
#include "platform/runtime/ids.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace runtime {

class FormRuntime;
struct WindowRecord;

// Where a minimised window stands and how large it is.
inline constexpr gfx::Rect iconic_rect{-32000, -32000, 160, 28};

class LoadedWindow {
public:
    LoadedWindow(FormRuntime& runtime, WindowRecord& record, WindowId id, std::uint64_t instance);
    ~LoadedWindow();
    LoadedWindow(const LoadedWindow&) = delete;
    LoadedWindow& operator=(const LoadedWindow&) = delete;

    // Creation: the display window hidden at the (possibly centred) rectangle, then the controls.
    void create();
    void create_controls();

    WindowId id() const { return m_id; }
    std::uint64_t instance() const { return m_instance; }
    display::WindowHandle handle() const { return m_handle; }
    WindowRecord& record() { return m_record; }
    FormRuntime& runtime() { return m_runtime; }
    Control* find_control(ControlId id);

    // --- geometry and state ---
    display::WindowState state() const { return m_state; }
    gfx::Rect rect() const;
    gfx::Size client_size() const;
    bool active() const { return m_active; }
    void set_active(bool active) { m_active = active; }
    // A geometry write by the program: the display follows and moved/resized are raised.
    void set_rect(gfx::Rect outer);
    // The window manager's doing.
    void system_rect_changed(gfx::Rect outer);
    void system_state_changed(display::WindowState state);
    // window_state writes, user-interface thread.
    void minimize();
    void maximize();
    void restore_and_centre();
    void restore();
    void set_visible(bool visible);
    void title_changed();

    // --- painting ---
    void invalidate(gfx::Rect client_area);
    void invalidate_all();
    bool take_paint_request();
    void paint();

    // --- input ---
    void mouse(const display::MouseEvent& event);
    // False when the key was neither taken by the focused control nor the window's own (Esc).
    bool escape_closes(const display::KeyEvent& event);
    Control* focus() const { return m_focus; }
    void set_focus(Control* control);

    // --- timers ---
    ControlTimerId start_timer(Control& control, std::chrono::milliseconds interval);
    void stop_timer(ControlTimerId timer);
    void timer_tick(ControlTimerId timer);
    void stop_all_timers();

    void raise(ControlId control, int event, std::vector<int> arguments);

private:
    struct Timer {
        Control* control = nullptr;
        std::chrono::milliseconds interval{};
        display::TimerId display_timer = 0;
    };

    // Records a new rectangle and raises moved/resized for what changed.
    void change_rect(gfx::Rect outer);
    // The size the surface has: the rectangle's, or while minimised the one it comes back to.
    gfx::Size surface_size() const;
    void request_paint();
    void normal_restore();
    Control* hit(gfx::Point client) const;
    ControlMouseEvent for_control(const Control& control, const display::MouseEvent& event) const;
    void set_hover(Control* control);
    void paint_controls(gfx::Painter& painter, gfx::Rect area);

    FormRuntime& m_runtime;
    WindowRecord& m_record;
    WindowId m_id;
    std::uint64_t m_instance;
    display::WindowHandle m_handle = display::no_window;

    display::WindowState m_state = display::WindowState::normal;
    gfx::Rect m_normal_rect;     // to come back to from maximised
    gfx::Rect m_before_minimize; // to come back to from minimised
    display::WindowState m_state_before_minimize = display::WindowState::normal;
    bool m_active = false;

    std::vector<std::unique_ptr<Control>> m_controls;
    Control* m_frame = nullptr;

    std::optional<gfx::Bitmap> m_surface;
    gfx::Rect m_damage;
    bool m_paint_scheduled = false;

    Control* m_hover = nullptr;
    Control* m_capture = nullptr;
    Control* m_focus = nullptr;
    int m_buttons_down = 0;

    std::map<ControlTimerId, Timer> m_timers;
    ControlTimerId m_next_timer = 1;
};

} // namespace runtime
