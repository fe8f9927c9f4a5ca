/*
 * Picks the display from KORVANE_DISPLAY. "headless" builds a HeadlessDriver, an empty value or
 * the desktop's own name defers to desktop_choice(), and any other value gets a message listing
 * both names. The headless choice may carry a companion that waits for the main window, saves it
 * and ends the program.
 */
#include "app/display_choice.h"

#include "app/desktop_display.h"
#include "forms/ids.h"
#include "platform/display/headless/headless_driver.h"
#include "platform/runtime/runtime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

namespace app {

namespace {

using namespace std::chrono_literals;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool main_window_shown() {
    return runtime::read_unit_int(forms::MainWindow, runtime::ControlId::window,
                                  runtime::CommonProperty::visible) != 0;
}

// Waits for the main window to be shown and painted, saves it and ends the program.
void save_main_window(display::HeadlessDriver& driver, std::filesystem::path path) {
    // Being visible does not mean being painted, so after polling every 20 ms the driver is also
    // waited on until it is idle.
    while (!main_window_shown())
        std::this_thread::sleep_for(20ms);
    driver.wait_until_idle();
    auto handle = runtime::window_display_handle(forms::MainWindow);
    if (!handle || !driver.save_png(*handle, path))
        std::fprintf(stderr, "korvane: could not save the main window to %s\n",
                     path.string().c_str());
    // The program ends with 0 even when the save failed; only stderr tells.
    runtime::end_program(0);
}

DisplayChoice headless_choice() {
    auto driver = std::make_unique<display::HeadlessDriver>();
    std::function<void()> companion;
    if (auto path = environment("KORVANE_SCREENSHOT"); !path.empty())
        companion = [headless = driver.get(), path] { save_main_window(*headless, path); };
    return {std::move(driver), std::move(companion)};
}

} // namespace

std::variant<DisplayChoice, std::string> choose_display() {
    std::string asked = environment("KORVANE_DISPLAY");
    if (asked == "headless")
        return headless_choice();
    if (asked.empty() || asked == desktop_display_name)
        return desktop_choice();
    return "unknown KORVANE_DISPLAY \"" + asked + "\" (" + desktop_display_name + " or headless)";
}

} // namespace app
