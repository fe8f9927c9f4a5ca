#include "platform/display/win32/win32_conversions.h"
#include "platform/display/win32/win32_display.h"

#include <utility>

namespace display {

namespace {

// The largest a window may grow to by the system's sizing or by the runtime's request.
constexpr LONG largest_window = 32767;

Modifiers keyboard_modifiers() {
    return {GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0};
}

gfx::Point window_origin(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {int(r.left), int(r.top)};
}

} // namespace

LRESULT Win32Driver::window_message(Toplevel& window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND hwnd = window.hwnd;
    switch (message) {
    case WM_NCCALCSIZE:
        return 0; // no frame: the whole window is client area
    case WM_NCHITTEST:
        return HTCLIENT; // the runtime's frame decides what a press does
    case WM_NCPAINT:
        return 0;
    case WM_NCACTIVATE:
        return DefWindowProcW(hwnd, message, wparam, -1); // -1: nothing to repaint
    case WM_GETMINMAXINFO:
        on_get_min_max_info(window, *reinterpret_cast<MINMAXINFO*>(lparam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        on_window_pos_changed(window);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the presented surface covers the window
    case WM_PAINT:
        on_paint(window);
        return 0;
    case WM_SETCURSOR:
        if (on_set_cursor(window, lparam))
            return TRUE;
        break;
    case WM_MOUSELEAVE:
        on_mouse_leave(window);
        return 0;
    case WM_KEYDOWN:
        on_key_message(window, wparam);
        return 0;
    case WM_SYSKEYDOWN:
        on_key_message(window, wparam);
        break; // the system turns Alt+F4 into a close request
    case WM_ACTIVATE:
        deliver(window.handle,
                [handle = window.handle, active = LOWORD(wparam) != WA_INACTIVE](
                    Listener& listener) { listener.on_activation_changed(handle, active); });
        break; // the system gives the activated window the keyboard focus
    case WM_CLOSE:
        deliver(window.handle, [handle = window.handle](Listener& listener) {
            listener.on_close_requested(handle);
        });
        return 0; // the runtime decides whether the window goes
    default:
        if (on_mouse_message(window, message, wparam, lparam))
            return 0;
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Maximised means the work area of the window's monitor, as for a window with a caption; the
// runtime's windows may be as small or as large as it asks.
void Win32Driver::on_get_min_max_info(Toplevel& window, MINMAXINFO& info) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window.hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        info.ptMaxPosition = {work.left - monitor.rcMonitor.left, work.top - monitor.rcMonitor.top};
        info.ptMaxSize = {work.right - work.left, work.bottom - work.top};
    }
    info.ptMinTrackSize = {0, 0};
    info.ptMaxTrackSize = {largest_window, largest_window};
}

void Win32Driver::on_window_pos_changed(Toplevel& window) {
    if (!IsIconic(window.hwnd)) {
        gfx::Rect outer = current_rect(window.hwnd);
        apply_shape(window, {outer.width, outer.height});
    }
    if (m_requesting == 0)
        report_changes(window);
}

// The state first: coming back from minimised, the runtime takes the rectangle it kept, and
// hears of the system's only where that differs.
void Win32Driver::report_changes(Toplevel& window) {
    WindowState state = current_state(window.hwnd);
    if (state != window.known_state)
        report_state(window, state);
    if (state == WindowState::minimized)
        return; // a minimised window keeps the rectangle it comes back to
    gfx::Rect outer = current_rect(window.hwnd);
    if (outer != window.known_rect)
        report_rect(window, outer);
}

// A report waits in the queue; a request of the runtime made meanwhile overtakes it.
void Win32Driver::report_rect(Toplevel& window, gfx::Rect outer) {
    window.known_rect = outer;
    WindowHandle handle = window.handle;
    m_queue.push([this, handle, outer] {
        Toplevel* now = find(handle);
        if (m_listener && now && now->known_rect == outer)
            m_listener->on_geometry_changed(handle, outer);
    });
}

void Win32Driver::report_state(Toplevel& window, WindowState state) {
    window.known_state = state;
    WindowHandle handle = window.handle;
    m_queue.push([this, handle, state] {
        Toplevel* now = find(handle);
        if (m_listener && now && now->known_state == state)
            m_listener->on_state_changed(handle, state);
    });
}

void Win32Driver::deliver(WindowHandle handle, std::function<void(Listener&)> call) {
    m_queue.push([this, handle, call = std::move(call)] {
        if (m_listener && find(handle))
            call(*m_listener);
    });
}

void Win32Driver::deliver_mouse(WindowHandle handle, const MouseEvent& event) {
    deliver(handle, [handle, event](Listener& listener) { listener.on_mouse(handle, event); });
}

// The window keeps the pointer while a button is held, as the runtime's drags expect.
bool Win32Driver::on_mouse_message(Toplevel& window, UINT message, WPARAM wparam, LPARAM lparam) {
    std::optional<MouseEvent> event =
        mouse_event_of(message, wparam, lparam, window_origin(window.hwnd));
    if (!event)
        return false;
    event->modifiers.alt = GetKeyState(VK_MENU) < 0;
    switch (event->action) {
    case MouseAction::press:
    case MouseAction::double_click:
        SetCapture(window.hwnd);
        m_pressed_window = window.handle;
        m_press = *event;
        m_press_handed_over = false;
        break;
    case MouseAction::release:
        if ((GET_KEYSTATE_WPARAM(wparam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            ReleaseCapture();
        if (event->button == m_press.button)
            m_pressed_window = no_window;
        // The runtime heard of this release when the system took the press over.
        if (event->button == m_press.button && std::exchange(m_press_handed_over, false))
            return true;
        break;
    case MouseAction::move:
        if (!window.tracking_leave) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window.hwnd, 0};
            window.tracking_leave = TrackMouseEvent(&track) != FALSE;
        }
        break;
    default:
        break;
    }
    deliver_mouse(window.handle, *event);
    return true;
}

void Win32Driver::on_mouse_leave(Toplevel& window) {
    window.tracking_leave = false;
    POINT pointer{};
    GetCursorPos(&pointer);
    gfx::Point origin = window_origin(window.hwnd);
    MouseEvent leave;
    leave.action = MouseAction::leave;
    leave.screen_position = {int(pointer.x), int(pointer.y)};
    leave.position = {int(pointer.x) - origin.x, int(pointer.y) - origin.y};
    leave.modifiers = keyboard_modifiers();
    deliver_mouse(window.handle, leave);
}

void Win32Driver::on_key_message(Toplevel& window, WPARAM wparam) {
    KeyEvent key = key_event_of(wparam, keyboard_modifiers());
    deliver(window.handle, [handle = window.handle, key](Listener& listener) {
        listener.on_key_down(handle, key);
    });
}

void Win32Driver::on_paint(Toplevel& window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window.hwnd, &paint);
    if (!dc)
        return;
    const RECT& area = paint.rcPaint;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (window.content_dc)
        BitBlt(dc, area.left, area.top, width, height, window.content_dc, area.left, area.top,
               SRCCOPY);
    else
        PatBlt(dc, area.left, area.top, width, height, BLACKNESS);
    EndPaint(window.hwnd, &paint);
}

bool Win32Driver::on_set_cursor(Toplevel& window, LPARAM lparam) {
    if (LOWORD(lparam) != HTCLIENT)
        return false;
    SetCursor(LoadCursorW(nullptr, cursor_resource(window.cursor)));
    return true;
}

} // namespace display
