#pragma once

// For the tests of the program's endings, which must release the global state exactly once.
// free_globals() runs only as one of the runtime's exit callbacks, so counting the runs of a
// callback registered beside it counts its runs.

#include <cstdint>

namespace app::testing {

// program_entry(), with the counting callback registered first.
std::int32_t program_entry_counting_free_globals();
// How many times the exit callbacks have run in this process.
int free_globals_runs();

} // namespace app::testing
