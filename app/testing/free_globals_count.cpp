/*
 * Counts exit-callback runs with a callback registered before program_entry() registers
 * free_globals(). The counter is never reset, so tests compare differences.
 */
#include "app/testing/free_globals_count.h"

#include "app/program.h"
#include "platform/runtime/runtime.h"

#include <atomic>

namespace app::testing {
namespace {

std::atomic<int> g_runs{0};

void count_run() {
    ++g_runs;
}

} // namespace

std::int32_t program_entry_counting_free_globals() {
    runtime::register_exit_callback(count_run);
    return program_entry();
}

int free_globals_runs() {
    return g_runs;
}

} // namespace app::testing
