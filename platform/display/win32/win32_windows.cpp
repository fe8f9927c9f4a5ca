#include "platform/display/win32/win32_conversions.h"
#include "platform/display/win32/win32_display.h"

#include <algorithm>
#include <cassert>

namespace display {

namespace {

// Borderless, with the system's sizing, minimising and maximising; the sizing frame takes no
// room (WM_NCCALCSIZE), so the whole window is client area.
constexpr DWORD window_style = WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

gfx::Rect rect_of(const RECT& r) {
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

RECT win32_rect(gfx::Rect r) {
    return {r.left(), r.top(), r.right(), r.bottom()};
}

int show_command(WindowState state) {
    switch (state) {
    case WindowState::minimized:
        return SW_SHOWMINIMIZED;
    case WindowState::maximized:
        return SW_SHOWMAXIMIZED;
    case WindowState::normal:
        return SW_SHOW;
    }
    return SW_SHOW;
}

bool pointer_over(HWND hwnd) {
    POINT pointer;
    return GetCapture() == hwnd || (GetCursorPos(&pointer) && WindowFromPoint(pointer) == hwnd);
}

} // namespace

gfx::Rect current_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return rect_of(r);
}

WindowState current_state(HWND hwnd) {
    if (IsIconic(hwnd))
        return WindowState::minimized;
    return IsZoomed(hwnd) ? WindowState::maximized : WindowState::normal;
}

WindowHandle Win32Driver::create_window(const WindowOptions& options) {
    assert(on_ui_thread());
    auto window = std::make_unique<Toplevel>();
    window->driver = this;
    window->handle = m_next_window;
    window->shape = options.shape;
    window->known_rect = options.outer;
    // A window without a taskbar button is an owned one.
    DWORD ex_style = options.show_in_taskbar ? WS_EX_APPWINDOW : 0;
    HWND owner = options.show_in_taskbar ? nullptr : m_owner_window;
    std::wstring title = wide_from_utf8(options.title);
    gfx::Rect outer = options.outer;
    Requesting requesting(*this);
    HWND hwnd = CreateWindowExW(ex_style, toplevel_class(), title.c_str(), window_style, outer.x,
                                outer.y, std::max(outer.width, 0), std::max(outer.height, 0), owner,
                                nullptr, GetModuleHandleW(nullptr), window.get());
    if (!hwnd)
        return no_window;
    apply_shape(*window, {outer.width, outer.height});
    ++m_next_window;
    m_windows.emplace(window->handle, std::move(window));
    return m_next_window - 1;
}

void Win32Driver::destroy_window(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    if (m_pressed_window == handle)
        m_pressed_window = no_window;
    // What the window reports while it goes concerns nobody any more.
    SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, 0);
    DestroyWindow(window->hwnd);
    release_content(*window);
    m_windows.erase(handle);
}

// A shown window takes the focus, so that keys reach it at once.
void Win32Driver::show(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    {
        Requesting requesting(*this);
        ShowWindow(window->hwnd, show_command(window->known_state));
        if (window->known_state != WindowState::minimized)
            SetForegroundWindow(window->hwnd);
    }
    report_changes(*window);
}

void Win32Driver::hide(WindowHandle handle) {
    if (Toplevel* window = find(handle)) {
        Requesting requesting(*this);
        ShowWindow(window->hwnd, SW_HIDE);
    }
}

void Win32Driver::set_rect(WindowHandle handle, gfx::Rect outer) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    {
        Requesting requesting(*this);
        window->known_rect = outer;
        SetWindowPos(window->hwnd, nullptr, outer.x, outer.y, std::max(outer.width, 0),
                     std::max(outer.height, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Where the system granted less than was asked, the runtime hears what it got.
    report_changes(*window);
}

void Win32Driver::set_title(WindowHandle handle, std::string_view utf8_title) {
    if (Toplevel* window = find(handle))
        SetWindowTextW(window->hwnd, wide_from_utf8(utf8_title).c_str());
}

// A hidden window only takes the state on: show() shows it in it.
void Win32Driver::minimize(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    Requesting requesting(*this);
    window->known_state = WindowState::minimized;
    if (IsWindowVisible(window->hwnd))
        ShowWindow(window->hwnd, SW_MINIMIZE);
}

void Win32Driver::maximize(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    Requesting requesting(*this);
    window->known_state = WindowState::maximized;
    if (IsWindowVisible(window->hwnd))
        ShowWindow(window->hwnd, SW_MAXIMIZE);
}

// A minimised window that was maximised comes back maximised: a second restore makes it normal.
void Win32Driver::restore(WindowHandle handle) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    Requesting requesting(*this);
    window->known_state = WindowState::normal;
    if (!IsWindowVisible(window->hwnd))
        return;
    for (int step = 0; step < 2 && current_state(window->hwnd) != WindowState::normal; ++step)
        ShowWindow(window->hwnd, SW_RESTORE);
}

void Win32Driver::activate(WindowHandle handle) {
    if (Toplevel* window = find(handle))
        SetForegroundWindow(window->hwnd);
}

void Win32Driver::release_content(Toplevel& window) {
    if (window.content_dc) {
        SelectObject(window.content_dc, window.replaced_bitmap);
        DeleteDC(window.content_dc);
    }
    if (window.content)
        DeleteObject(window.content);
    window.content_dc = nullptr;
    window.content = nullptr;
    window.replaced_bitmap = nullptr;
    window.content_bits = nullptr;
    window.content_size = {};
}

// Premultiplied ARGB32 rows are what a top-down 32-bit DIB holds, byte for byte.
bool Win32Driver::ensure_content(Toplevel& window, gfx::Size size) {
    if (window.content && window.content_size == size)
        return true;
    release_content(window);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    window.content = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    window.content_dc = CreateCompatibleDC(nullptr);
    if (!window.content || !window.content_dc || !bits) {
        // Out of memory: the window shows nothing rather than failing.
        release_content(window);
        return false;
    }
    window.replaced_bitmap = SelectObject(window.content_dc, window.content);
    window.content_bits = static_cast<std::uint32_t*>(bits);
    window.content_size = size;
    return true;
}

void Win32Driver::present(WindowHandle handle, const gfx::Bitmap& surface, gfx::Rect damage) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    gfx::Size size{surface.width(), surface.height()};
    if (size.width <= 0 || size.height <= 0)
        return;
    if (window->content_size != size)
        damage = {0, 0, size.width, size.height};
    if (!ensure_content(*window, size))
        return;
    damage = damage.intersected({0, 0, size.width, size.height});
    if (damage.is_empty())
        return;
    GdiFlush(); // the DIB's memory may still be in use by an earlier drawing
    for (int y = damage.top(); y < damage.bottom(); ++y) {
        const std::uint32_t* from = surface.scanline(y) + damage.left();
        std::uint32_t* to = window->content_bits + std::size_t(y) * std::size_t(size.width);
        std::copy(from, from + damage.width, to + damage.left());
    }
    RECT area = win32_rect(damage);
    InvalidateRect(window->hwnd, &area, FALSE);
}

void Win32Driver::apply_shape(Toplevel& window, gfx::Size size) {
    if (window.shape == WindowShape::rectangle || size == window.shaped_size)
        return;
    window.shaped_size = size;
    std::optional<HRGN> region = region_of(window.shape, size);
    Requesting requesting(*this);
    // The window owns the region from here on.
    SetWindowRgn(window.hwnd, region.value_or(nullptr), TRUE);
}

void Win32Driver::begin_move(WindowHandle handle, gfx::Point screen_point) {
    if (Toplevel* window = find(handle))
        start_system_drag(*window, SC_MOVE | HTCAPTION, screen_point);
}

void Win32Driver::begin_resize(WindowHandle handle, ResizeEdge edge, gfx::Point screen_point) {
    if (Toplevel* window = find(handle))
        start_system_drag(*window, sizing_command(edge), screen_point);
}

// The system's move and sizing run a loop of their own until the button goes up. It is started
// by a posted message, so that it runs from the message loop, where the runtime's lock is free,
// and only while the press that asks for it is still held: one already over would leave the
// window following a pointer with no button down.
void Win32Driver::start_system_drag(Toplevel& window, WPARAM command, gfx::Point screen_point) {
    if (m_pressed_window != window.handle || m_press.button != MouseButton::left ||
        GetKeyState(VK_LBUTTON) >= 0)
        return;
    hand_press_over(window);
    ReleaseCapture();
    PostMessageW(window.hwnd, WM_SYSCOMMAND, command, MAKELPARAM(screen_point.x, screen_point.y));
}

// The system's loop sees the release; for the window the button is up now, so that the runtime
// lets the pressed control go.
void Win32Driver::hand_press_over(Toplevel& window) {
    m_pressed_window = no_window;
    m_press_handed_over = true;
    MouseEvent release = m_press;
    release.action = MouseAction::release;
    deliver_mouse(window.handle, release);
}

void Win32Driver::set_cursor(WindowHandle handle, Cursor cursor) {
    Toplevel* window = find(handle);
    if (!window)
        return;
    window->cursor = cursor;
    if (pointer_over(window->hwnd))
        SetCursor(LoadCursorW(nullptr, cursor_resource(cursor)));
}

gfx::Size Win32Driver::primary_screen_size() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

gfx::Rect Win32Driver::work_area_nearest(gfx::Rect rect) {
    RECT area = win32_rect(rect);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfoW(monitor, &info))
        return rect_of(info.rcWork);
    RECT primary{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
    return rect_of(primary);
}

} // namespace display
