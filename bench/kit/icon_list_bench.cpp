// The icon list's costs: filling it from a worker thread through the list commands (one atomic
// step each, no round trip to the user-interface thread), and painting it, whole or one cell,
// also with one item whose title is 100,000 characters long.

#include "platform/kit/iconbox_ex.h"
#include "platform/kit/iconbox_ex_operations.h"
#include "platform/kit/kit.h"
#include "platform/kit/properties.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/with_control.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// The window and control ids, joined into the reference that every list command below takes.
constexpr runtime::WindowId window_id{1};
constexpr runtime::ControlId list_id{2};
constexpr kit::ControlRef list{window_id, list_id};

// One window, not visible, holding one IconboxEx control 791 by 512 with cells 190 wide; the paint
// bitmaps below are made the same 791 by 512.
runtime::WindowDecl hidden_list_window() {
    runtime::ControlDecl control;
    control.type = "IconboxEx";
    control.id = list_id;
    control.geometry = {0, 32, 791, 512};
    control.properties = {{kit::IconboxExProperty::item_width, 190}};
    runtime::WindowDecl window;
    window.id = window_id;
    window.geometry = {0, 0, 791, 544};
    window.visible = false;
    window.controls = {control};
    return window;
}

// Registers the kit controls before the application is built, so that the template's "IconboxEx"
// can be created. It then blocks the calling thread until the window is loaded, so that the
// commands that follow find the list.
std::unique_ptr<runtime::testing::TestApplication> start() {
    kit::register_kit_controls();
    auto app = std::make_unique<runtime::testing::TestApplication>(
        runtime::testing::TestApplicationOptions{.templates = {hidden_list_window()}, .entry = [] {
                                                     runtime::initialize_runtime();
                                                     runtime::load_startup_window(window_id);
                                                     runtime::run_message_loop();
                                                     return 0;
                                                 }});
    runtime::testing::TestApplication::wait_until(
        [] { return runtime::is_window_loaded(window_id); });
    return app;
}

// Six elements numbered 1 to 6, which add_item then addresses by number: a framed picture, two
// texts and three buttons.
void define_elements() {
    using kit::ElementType;
    kit::exui_charuyuansu_IconboxEx(list, 1, ElementType::framed_picture, 4, 4, 106, 106, true, 1);
    kit::exui_charuyuansu_IconboxEx(list, 2, ElementType::text, 112, 4, 80, 80, true, 4);
    kit::exui_charuyuansu_IconboxEx(list, 3, ElementType::text, 92, 40, 120, 50, true, 4);
    kit::exui_charuyuansu_IconboxEx(list, 4, ElementType::button, 115, 90, 35, 18, true, 4);
    kit::exui_charuyuansu_IconboxEx(list, 5, ElementType::button, 155, 90, 35, 18, true, 4);
    kit::exui_charuyuansu_IconboxEx(list, 6, ElementType::button, 215, 70, 35, 18, true, 4);
}

// One item as the program fills it: eight commands.
void add_item(int i) {
    // The loops pass i from 1 upward, one per append, so i names the item this call has just
    // appended.
    kit::exui_charuxiangmu_IconboxEx(list);
    kit::exui_zhiwenben_IconboxEx(list, i, 2, "A workshop video title 123.4 MB");
    kit::exui_zhiwenben_IconboxEx(list, i, 3, "Z:/steam/workshop/content/video.mp4");
    kit::exui_zhiwenben_IconboxEx(list, i, 4, "\xB4\xF2\xBF\xAA"); // 打开
    kit::exui_zhiwenben_IconboxEx(list, i, 5, "\xCE\xBB\xD6\xC3"); // 位置
    kit::exui_zhishuzhi_IconboxEx(list, i, 1, -1);
    kit::exui_zhiyuansukeshi_IconboxEx(list, i, 6, false);
    kit::exui_zhiyuansukeshi_IconboxEx(list, i, 3, false);
}

void BM_FillTwoThousandItemsFromAWorker(benchmark::State& state) {
    // Each iteration starts a fresh application, so the list always starts empty. Start-up,
    // element definition and teardown are left out of the timing.
    for (auto _ : state) {
        state.PauseTiming();
        auto app = start();
        define_elements();
        state.ResumeTiming();
        for (int i = 1; i <= 2000; ++i)
            add_item(i);
        // The refresh is timed too; it is the 1 in the counter's 2000 * 8 + 1.
        kit::exui_shuaxin_IconboxEx(list);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    // That is 16,001 commands per iteration. kIsIterationInvariantRate multiplies this by the
    // iterations and divides by the time, which reports commands per second.
    state.counters["commands"] =
        benchmark::Counter(2000.0 * 8 + 1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FillTwoThousandItemsFromAWorker)->Unit(benchmark::kMillisecond);

// Paints the list of 2,000 items into a bitmap, clipped to `clip`.
void paint_list(benchmark::State& state, gfx::Rect clip) {
    auto app = start();
    define_elements();
    for (int i = 1; i <= 2000; ++i)
        add_item(i);
    // Made once, outside the timed loop, and painted over again in every iteration.
    auto target = *gfx::Bitmap::create({791, 512});
    for (auto _ : state) {
        // A new painter each iteration, clipped before the paint.
        runtime::with_control<kit::IconboxEx>(window_id, list_id, [&](kit::IconboxEx& box) {
            gfx::Painter painter(target);
            painter.add_clip_rect(clip);
            box.paint(painter);
        });
    }
}

void BM_PaintWholeVisibleList(benchmark::State& state) {
    paint_list(state, {0, 0, 791, 512});
}
BENCHMARK(BM_PaintWholeVisibleList)->Unit(benchmark::kMillisecond);

void BM_PaintOneDamagedCell(benchmark::State& state) {
    // A clip the width of one cell (190, the item width), starting at x 203 and y 115.
    paint_list(state, {203, 115, 190, 110});
}
BENCHMARK(BM_PaintOneDamagedCell)->Unit(benchmark::kMillisecond);

// 100,000 characters of words and Chinese, numbered in front so every call gives a new title.
std::string long_title(int number) {
    // The step counts 12 per append although words holds 14 bytes, because each two-byte character
    // counts as one. For number 1, "1 " starts the count at 2, and 8,334 appends bring it to
    // 100,010 characters, or 116,678 bytes.
    const std::string words = "Workshop \xB6\xAF\xCC\xAC "; // 动态: 12 characters
    std::string title = std::to_string(number) + " ";
    for (int characters = int(title.size()); characters < 100000; characters += 12)
        title += words;
    return title;
}

void paint_first_cell(gfx::Bitmap& target) {
    runtime::with_control<kit::IconboxEx>(window_id, list_id, [&](kit::IconboxEx& box) {
        gfx::Painter painter(target);
        painter.add_clip_rect({8, 0, 190, 110});
        box.paint(painter);
    });
}

// The first paint of an item after its title was set: the title has to be laid out.
void BM_FirstPaintOfALongTitle(benchmark::State& state) {
    auto app = start();
    define_elements();
    add_item(1);
    auto target = *gfx::Bitmap::create({791, 512});
    int number = 0;
    for (auto _ : state) {
        // Building the title and setting it are left out of the timing. Because number rises, each
        // paint meets a title it has not seen.
        state.PauseTiming();
        kit::exui_zhiwenben_IconboxEx(list, 1, 2, long_title(++number));
        state.ResumeTiming();
        paint_first_cell(target);
    }
}
BENCHMARK(BM_FirstPaintOfALongTitle)->Unit(benchmark::kMillisecond);

// Painting the same item again, as a hover does.
void BM_RepaintOfALongTitle(benchmark::State& state) {
    auto app = start();
    define_elements();
    add_item(1);
    kit::exui_zhiwenben_IconboxEx(list, 1, 2, long_title(0));
    auto target = *gfx::Bitmap::create({791, 512});
    // One paint before the loop takes the first layout out of what the loop measures.
    paint_first_cell(target);
    for (auto _ : state)
        paint_first_cell(target);
}
BENCHMARK(BM_RepaintOfALongTitle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
