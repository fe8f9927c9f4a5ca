/*
 * Registers the two window classes, creates the hidden task window and the owner window, and
 * routes their messages. A top-level window's messages reach Win32Driver::window_message through
 * the Toplevel stored in its GWLP_USERDATA; the task window's WM_APP and WM_TIMER reach run_queued
 * and on_timer through the driver stored in its own. open_win32_driver sets all this up before a
 * driver exists, and the destructor undoes it: windows, then timers, then the two helper windows,
 * then the classes.
 */
#include "platform/display/win32/win32_driver.h"

#include "platform/display/win32/win32_display.h"

namespace display {

namespace {

constexpr wchar_t window_class_name[] = L"KorvaneWindow";
constexpr wchar_t task_class_name[] = L"KorvaneTasks";
// The executable's icon resource that its windows show.
constexpr WORD program_icon_resource = 1;

// The create parameter is the Toplevel that create_window passes; the owner window is created with
// none, so its user data stays zero.
LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        // From its first message on, so that the window never has a frame, even while it is made.
        auto* window =
            static_cast<Toplevel*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        // Set before CreateWindowExW returns, so the messages sent during creation already see the
        // handle.
        if (window)
            window->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(window));
    }
    auto* window = reinterpret_cast<Toplevel*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) // the owner window, or a window being unmade
        return DefWindowProcW(hwnd, message, wparam, lparam);
    return window->driver->window_message(*window, message, wparam, lparam);
}

LRESULT CALLBACK task_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Zero until the constructor stores the driver; earlier messages go to the default procedure.
    auto* driver = reinterpret_cast<Win32Driver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (driver && message == WM_APP) {
        driver->run_queued();
        return 0;
    }
    if (driver && message == WM_TIMER) {
        driver->on_timer(wparam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

HICON program_icon(int size) {
    // LR_SHARED leaves the icon to the system, so it is never destroyed here; without the resource
    // the handle is null.
    return HICON(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(program_icon_resource),
                            IMAGE_ICON, size, size, LR_SHARED));
}

bool register_classes() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windows{};
    windows.cbSize = sizeof windows;
    // Without CS_DBLCLKS the system sends no double-click messages.
    windows.style = CS_DBLCLKS;
    windows.lpfnWndProc = window_procedure;
    windows.hInstance = instance;
    windows.hIcon = program_icon(GetSystemMetrics(SM_CXICON));
    windows.hIconSm = program_icon(GetSystemMetrics(SM_CXSMICON));
    windows.lpszClassName = window_class_name;
    WNDCLASSEXW tasks{};
    tasks.cbSize = sizeof tasks;
    tasks.lpfnWndProc = task_procedure;
    tasks.hInstance = instance;
    tasks.lpszClassName = task_class_name;
    // If the first registration fails the second is not tried; open_win32_driver unregisters both
    // anyway.
    return RegisterClassExW(&windows) && RegisterClassExW(&tasks);
}

void unregister_classes() {
    UnregisterClassW(window_class_name, GetModuleHandleW(nullptr));
    UnregisterClassW(task_class_name, GetModuleHandleW(nullptr));
}

} // namespace

LPCWSTR toplevel_class() {
    return window_class_name;
}

Win32Driver::Win32Driver(HWND task_window, HWND owner_window)
    : m_task_window(task_window), m_owner_window(owner_window) {
    // task_procedure finds the driver through this.
    SetWindowLongPtrW(m_task_window, GWLP_USERDATA, LONG_PTR(this));
}

Win32Driver::~Win32Driver() {
    // Windows go first, while the owner window that some of them belong to still exists.
    destroy_all();
    for (auto& [id, timer] : m_timers)
        KillTimer(m_task_window, id);
    DestroyWindow(m_task_window);
    DestroyWindow(m_owner_window);
    unregister_classes();
}

Toplevel* Win32Driver::find(WindowHandle window) {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void Win32Driver::destroy_all() {
    // Each destroy_window erases the first entry, so the loop ends.
    while (!m_windows.empty())
        destroy_window(m_windows.begin()->first);
}

void Win32Driver::close_display() {
    destroy_all();
}

std::unique_ptr<Driver> open_win32_driver() {
    if (!register_classes()) {
        unregister_classes();
        return nullptr;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // HWND_MESSAGE makes a message-only window: never shown, yet it receives the posted wake and
    // timer messages.
    HWND tasks = CreateWindowExW(0, task_class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 instance, nullptr);
    HWND owner = CreateWindowExW(0, window_class_name, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 instance, nullptr);
    if (!tasks || !owner) {
        if (tasks)
            DestroyWindow(tasks);
        if (owner)
            DestroyWindow(owner);
        unregister_classes();
        return nullptr;
    }
    return std::make_unique<Win32Driver>(tasks, owner);
}

} // namespace display
