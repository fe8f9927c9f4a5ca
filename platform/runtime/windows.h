#pragma once

// Loading and destroying windows. A window is loaded from its template: the window, then its
// controls in declared order, then the events created, moved and resized, once each and in that
// order, each only while the window still exists; the window's own move and size notices during
// its creation are not delivered. A window whose visible flag is on is then shown. window_state
// 1 in the template centres the window on the primary screen at creation.

#include "platform/display/window_types.h"
#include "platform/runtime/ids.h"

#include <optional>

namespace runtime {

// Loads the program's start-up window (user-interface thread).
bool load_startup_window(WindowId window);

// Loads a window modeless and without parent, and returns once it and its controls exist and
// its load events have been delivered. A window already loaded is only shown (when its visible
// flag is on). From another thread the load is carried out on the user-interface thread while
// the caller waits. False when there is no template of that id.
bool load_window(WindowId window);

bool is_window_loaded(WindowId window);

enum class DestroyMode {
    // The close is posted to the user-interface thread and carried out there, later, if that
    // very window is still loaded then.
    posted,
    // On the user-interface thread the window is destroyed before the call returns; from
    // another thread it leaves the model at once and the display follows on the user-interface
    // thread.
    at_once,
};

// "If it is loaded, destroy it" in one step: a window that is not loaded is left alone. When
// the last window goes while run_message_loop() runs, a quit with code 0 is posted.
void destroy_window(WindowId window, DestroyMode mode = DestroyMode::posted);

// The display's handle of a loaded window (for test harnesses).
std::optional<display::WindowHandle> window_display_handle(WindowId window);

} // namespace runtime
