/*
 * Thin entry points that hand the application's life, the message loop, the program end and the
 * exit callbacks to the one FormRuntime instance; initialize_runtime() alone goes to files
 * instead.
 */
#include "platform/runtime/application.h"

#include "platform/files/run_directory.h"
#include "platform/runtime/form_runtime.h"

namespace runtime {

int application_main(const Application& application) {
    return FormRuntime::instance().run_application(application);
}

void initialize_runtime() {
    files::enter_run_directory();
}

void run_message_loop() {
    FormRuntime::instance().run_message_loop();
}

void end_program(int exit_code) {
    FormRuntime::instance().end_program(exit_code);
}

void register_exit_callback(void (*routine)()) {
    FormRuntime::instance().register_exit_callback(routine);
}

} // namespace runtime
