#include "app/program.h"

#include "app/globals.h"
#include "catalog/video_catalogue.h"
#include "forms/ids.h"
#include "platform/runtime/runtime.h"

#ifdef _WIN32
#include <float.h>
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace app {

std::int32_t program_entry() {
    runtime::initialize_runtime();
    reset_floating_point();
    init_globals();
    runtime::register_exit_callback(free_globals);
    run_start_routine();
    runtime::load_startup_window(forms::MainWindow);
    runtime::run_message_loop();
    return 0;
}

void init_globals() {
    g_preview_images =
        static_cast<kit::GroupphotoEx**>(runtime::allocate_block(sizeof(kit::GroupphotoEx*)));
    if (g_preview_images) {
        *g_preview_images = nullptr;
        kit::exui_leichushihua_GroupphotoEx(*g_preview_images);
    }
    catalog::release_video_entries();
}

void free_globals() {
    std::lock_guard lock(g_globals_mutex);
    if (g_preview_images) {
        kit::exui_leixiaohui_GroupphotoEx(*g_preview_images);
        runtime::free_block(g_preview_images);
        g_preview_images = nullptr;
    }
    catalog::release_video_entries();
}

std::int32_t run_start_routine() {
    start_routine();
    return 0;
}

void start_routine() {}

#ifdef _WIN32
namespace {

// To its power-on value: round to nearest, every exception masked, no flag raised. Every
// processor that runs a supported Windows has the SSE unit, the 32-bit build's too.
__attribute__((target("sse"))) void reset_sse_unit() {
    _mm_setcsr(_MM_MASK_MASK | _MM_ROUND_NEAREST);
}

} // namespace

// The C library's default environment leaves the exception masks as it finds them here, so
// both units are reset directly: the x87 unit through the runtime, then the SSE unit.
void reset_floating_point() {
    _fpreset();
    reset_sse_unit();
}
#else
void reset_floating_point() {
    std::fesetenv(FE_DFL_ENV);
}
#endif

} // namespace app
