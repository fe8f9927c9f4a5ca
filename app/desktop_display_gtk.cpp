/*
 * Opens the GTK driver only when DISPLAY, or failing it WAYLAND_DISPLAY, names a display.
 * Otherwise desktop_choice() returns a one-line message that points at the headless display.
 */
#include "app/desktop_display.h"
#include "platform/display/gtk/gtk_driver.h"

#include <cstdlib>

namespace app {

const char desktop_display_name[] = "gtk";

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, so unset and empty are treated alike.
    return value ? value : "";
}

} // namespace

// Where the environment names a display that can be opened.
std::variant<DisplayChoice, std::string> desktop_choice() {
    std::string name = environment("DISPLAY");
    if (name.empty())
        name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        return std::string("no display to show windows on (DISPLAY is not set; "
                           "KORVANE_DISPLAY=headless runs without one)");
    auto driver = display::open_gtk_driver();
    // The name taken from the environment goes into the message.
    if (!driver)
        return "cannot open the display " + name + " (KORVANE_DISPLAY=headless runs without one)";
    return DisplayChoice{std::move(driver), {}};
}

} // namespace app
