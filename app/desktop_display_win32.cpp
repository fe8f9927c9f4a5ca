/*
 * Opens the Win32 driver with no check of the environment, and turns a failed open into a message
 * naming the headless display.
 */
#include "app/desktop_display.h"
#include "platform/display/win32/win32_driver.h"

namespace app {

const char desktop_display_name[] = "win32";

std::variant<DisplayChoice, std::string> desktop_choice() {
    auto driver = display::open_win32_driver();
    if (!driver)
        return std::string("cannot make windows (KORVANE_DISPLAY=headless runs without them)");
    return DisplayChoice{std::move(driver), {}};
}

} // namespace app
