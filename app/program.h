#pragma once

// The program's life from its entry routine to its end: the form runtime calls program_entry()
// once on the user-interface thread; it readies the runtime and the global state, registers
// free_globals() to run at the program's end, loads the hidden main window (whose created
// handler starts the loader) and runs the message loop until no window is left.
//
// The program ends in one of three ordinary ways, each running free_globals() once through the
// runtime's exit callbacks and ending with exit code 0: the close button, the outside-Steam
// ending (requested on the worker, carried out on the user-interface thread), and the last
// window closed (Esc on the main window after loading).

#include <cstdint>

namespace app {

std::int32_t program_entry();

// Creates the empty image group and the empty catalogue.
void init_globals();
// Releases the image group, then every catalogue entry and the catalogue.
void free_globals();

// The start routine's frame: calls start_routine() and returns 0.
std::int32_t run_start_routine();
void start_routine();

// Puts the floating-point environment back to its initial state: round to nearest, every
// exception masked.
void reset_floating_point();

} // namespace app
