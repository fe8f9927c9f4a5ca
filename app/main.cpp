/*
 * Chooses the display and exits with 1 after printing the message if there is none. Otherwise it
 * registers the kit's controls, starts any companion and runs the application.
 */
#include "app/display_choice.h"
#include "app/program.h"
#include "forms/program_forms.h"
#include "platform/kit/kit.h"
#include "platform/runtime/application.h"

#include <cstdio>
#include <thread>
#include <variant>

int main() {
    auto choice = app::choose_display();
    if (auto* message = std::get_if<std::string>(&choice)) {
        std::fprintf(stderr, "korvane: %s\n", message->c_str());
        return 1;
    }
    // choice lives until main returns, so the driver pointer handed to the runtime outlives
    // application_main.
    auto& display = std::get<app::DisplayChoice>(choice);
    kit::register_kit_controls();
    runtime::Application application{
        .templates = forms::program_forms(),
        .entry = app::program_entry,
        .display = display.driver.get(),
    };
    // The companion may still wait when the program ends; the process exit ends it.
    if (display.companion)
        std::thread(display.companion).detach();
    return runtime::application_main(application);
}
