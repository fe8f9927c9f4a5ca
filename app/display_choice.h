#pragma once

// Which display the program runs on: the desktop's (the GTK driver on Linux, where the
// environment names a display that can be opened; the Win32 driver on Windows), or the one that
// KORVANE_DISPLAY asks for: the desktop's by its name ("gtk" or "win32"), or "headless" (no
// window on any screen); with KORVANE_SCREENSHOT=FILE as well, the headless program saves the
// main window as a PNG file once it is shown and the display is idle, then ends with exit code 0.
// Without a display, choose_display() fails with a one-line message.

#include "platform/display/driver.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace app {

struct DisplayChoice {
    std::unique_ptr<display::Driver> driver;
    // Runs beside the application (e.g. the screenshot watcher); may be empty.
    std::function<void()> companion;
};

// The display, or the message that says why there is none.
std::variant<DisplayChoice, std::string> choose_display();

} // namespace app
