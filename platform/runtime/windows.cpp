/*
 * Forwards each window operation to the single FormRuntime instance, which does the loading,
 * lookup and destroying.
 */
#include "platform/runtime/windows.h"

#include "platform/runtime/form_runtime.h"

namespace runtime {

// The start-up window takes the same load path as any other window.
bool load_startup_window(WindowId window) {
    return FormRuntime::instance().load_window(window);
}

bool load_window(WindowId window) {
    return FormRuntime::instance().load_window(window);
}

bool is_window_loaded(WindowId window) {
    return FormRuntime::instance().is_window_loaded(window);
}

void destroy_window(WindowId window, DestroyMode mode) {
    FormRuntime::instance().destroy_window(window, mode);
}

std::optional<display::WindowHandle> window_display_handle(WindowId window) {
    return FormRuntime::instance().window_display_handle(window);
}

} // namespace runtime
