#pragma once

// The desktop's own display, one per system: GTK on Linux, Win32 on Windows.

#include "app/display_choice.h"

#include <string>
#include <variant>

namespace app {

// Its name for KORVANE_DISPLAY.
extern const char desktop_display_name[];

// The desktop's display, or the message that says why there is none.
std::variant<DisplayChoice, std::string> desktop_choice();

} // namespace app
