#pragma once

// The desktop display: every window of the runtime is a real borderless top-level window of the
// desktop's window system, showing the surface that the runtime painted pixel for pixel. The
// window manager does the moving, sizing, minimising and maximising that the runtime asks for,
// and what it or the user does on their own comes back to the runtime as notifications.
//
// The thread that opens the driver becomes the user-interface thread: it must also be the one
// that calls run(). One driver at a time per process.

#include "platform/display/driver.h"

#include <memory>

namespace display {

// Connects to the display that the environment names ($DISPLAY, $WAYLAND_DISPLAY); nothing when
// there is none or it cannot be opened.
std::unique_ptr<Driver> open_gtk_driver();

} // namespace display
