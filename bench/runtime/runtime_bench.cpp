// What a worker's calls into the runtime cost while the user-interface thread runs: a control
// property write (with its coalesced repaint), a property read, and a with_control visit.

#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/with_control.h"

#include <benchmark/benchmark.h>

namespace {

using namespace runtime;

constexpr WindowId bench_window{1};
constexpr ControlId bench_control{2};
enum class BenchProperty : int { caption = 8 };

// Started on the first call, kept for the life of the process and shared by every benchmark here.
// Each benchmark calls it before its loop, so start-up is never timed, and a function-local static
// is initialized only once even across threads.
testing::TestApplication& application() {
    static testing::TestApplication* app = [] {
        ControlDecl control;
        control.type = "Plain";
        control.id = bench_control;
        control.geometry = {0, 0, 400, 16};
        WindowDecl window;
        window.id = bench_window;
        window.geometry = {0, 0, 400, 300};
        window.controls = {control};
        auto* started = new testing::TestApplication({{window}, [] {
                                                          load_startup_window(bench_window);
                                                          run_message_loop();
                                                          return 0;
                                                      }});
        // Returns only after the window is loaded, so the first write or read finds the control.
        started->wait_until([] { return is_window_loaded(bench_window); });
        return started;
    }();
    return *app;
}

void write_caption(benchmark::State& state) {
    application();
    text::Text caption =
        "\xD5\xFD\xD4\xDA\xB4\xD3\xC4\xDA\xB4\xE6\xD6\xD0\xB6\xC1\xCE\xC4\xBC\xFE...1";
    for (auto _ : state)
        write_unit_property(bench_window, bench_control, BenchProperty::caption, caption);
}
BENCHMARK(write_caption);

void write_width(benchmark::State& state) {
    application();
    int width = 0;
    for (auto _ : state)
        write_unit_property(bench_window, bench_control, CommonProperty::width, ++width % 400);
}
BENCHMARK(write_width);

void read_width(benchmark::State& state) {
    application();
    // DoNotOptimize keeps the read from being dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(read_unit_int(bench_window, bench_control, CommonProperty::width));
}
BENCHMARK(read_width);

void visit_control(benchmark::State& state) {
    application();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            with_control<Control>(bench_window, bench_control, [](Control& c) { return c.id(); }));
}
BENCHMARK(visit_control);

void is_loaded(benchmark::State& state) {
    application();
    for (auto _ : state)
        benchmark::DoNotOptimize(is_window_loaded(bench_window));
}
BENCHMARK(is_loaded);

} // namespace

BENCHMARK_MAIN();
