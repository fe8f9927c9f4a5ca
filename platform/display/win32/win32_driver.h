#pragma once

// The Windows display: every window of the runtime is a real borderless top-level window
// (WS_POPUP) of user32, showing the surface that the runtime painted pixel for pixel through
// gdi32. The system does the moving, sizing, minimising and maximising that the runtime asks
// for, and what it or the user does on their own comes back to the runtime as notifications.
//
// The main window and its taskbar button show the program's icon: icon resource 1 of the
// executable, where it has one.
//
// The thread that opens the driver becomes the user-interface thread: it must also be the one
// that calls run(). One driver at a time per process.

#include "platform/display/driver.h"

#include <memory>

namespace display {

// Nothing when the system refuses the driver's window classes or its task window.
std::unique_ptr<Driver> open_win32_driver();

} // namespace display
