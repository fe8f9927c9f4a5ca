#pragma once

// The form runtime's application: the templates, the program's entry routine and the display,
// and the program's life around them.
//
// application_main() owns the user-interface thread (the thread that calls it): it prepares the
// runtime, calls the entry routine (which calls initialize_runtime(), loads its start-up window
// and runs the message loop), then runs the application end: the exit callbacks, once.
//
// The runtime keeps one model of every window and control under one mutex. Every public
// operation is atomic with respect to the other threads and takes effect in call order; display
// changes are handed to the user-interface thread and repaints coalesce, so a worker's writes
// cost no round trip to that thread. Event handlers run on the user-interface thread, one at a
// time, without the lock held. One application runs at a time.

#include "platform/display/driver.h"
#include "platform/runtime/declaration.h"
#include "platform/runtime/shell.h"

#include <functional>
#include <vector>

namespace runtime {

enum class ProgramEndMode {
    // end_program() runs the exit callbacks, closes the display and ends the process with the
    // code at once; other threads are not waited for.
    exit_process,
    // For tests, where the process must live on: end_program() runs the exit callbacks, stops
    // all dispatching and makes application_main() return the code. On the user-interface
    // thread it unwinds the stack back to application_main() with an exception of the
    // runtime's own, so handlers must let unknown exceptions pass; the display's loop must be
    // one that unwinds (the headless driver's does).
    return_from_main,
};

struct Application {
    std::vector<WindowDecl> templates;
    // The program's entry routine; its result is the exit code when the loop never posted one.
    std::function<int()> entry;
    display::Driver* display = nullptr; // not owned; outlives application_main()
    ShellOpener* shell = nullptr;       // not owned; null: the system's opener
    ProgramEndMode end_mode = ProgramEndMode::exit_process;
};

// Runs the application on the calling thread, which becomes the user-interface thread, and
// returns its exit code: the quit request's code when the message loop ended through one, else
// the entry routine's result, or end_program()'s code.
int application_main(const Application& application);

// The entry routine's first call: the program folder (files::run_directory) becomes the current
// directory.
void initialize_runtime();

// Dispatches the user-interface thread's events until no window is left: when the last window
// is destroyed a quit with code 0 is posted. Returns at once when no window is loaded.
void run_message_loop();

// Ends the program: on the user-interface thread the exit callbacks run once each, in
// registration order, and the program ends with `exit_code` (see ProgramEndMode). Called on
// another thread, the end is handed to the user-interface thread and the calling thread never
// runs again.
[[noreturn]] void end_program(int exit_code);

// Adds `routine` to the exit callbacks unless it is there already.
void register_exit_callback(void (*routine)());

bool on_ui_thread();

} // namespace runtime
