/*
 * Starts the program inside a test application from a given folder, and gives tests a gate that
 * can park the loading worker plus readers for the main window's list. The constructor points the
 * run directory at the folder, clears recorded captions, resets the gate, and hands the
 * application an entry that may record label captions and hook do_events. The global g_gate is
 * shared across threads. hold_worker runs on any thread but the user-interface one, marks the gate
 * held and waits for it to open. wait_until_held and release_loader run on the test thread, where
 * they watch the gate and open it. The destructor opens the gate before it waits for the main
 * window, then ends the application.
 */
#include "program_tests/program_run.h"

#include "app/testing/free_globals_count.h"
#include "forms/ids.h"
#include "forms/program_forms.h"
#include "platform/files/program_path.h"
#include "platform/files/run_directory.h"
#include "platform/kit/iconbox_ex.h"
#include "platform/kit/iconbox_ex_operations.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/caption_recorder.h"
#include "platform/runtime/with_control.h"

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace program_tests {
namespace {

// The catalogue calls do_events on the worker while it splits the cache: the one place where the
// loader can be held without holding the runtime's lock.
struct LoaderGate {
    // One mutex guards both flags, and one condition variable is used both to announce that a
    // worker is parked and to tell it the gate opened.
    std::mutex mutex;
    std::condition_variable changed;
    // Set by the worker on its first stop and never cleared until the next ProgramRun resets it,
    // so later calls to wait_until_held in the same run return at once.
    bool held = false;
    // False only while a run asked for hold_loader and release_loader has not yet been called.
    bool open = true;
} g_gate;

// Installed as the do_events hook, so it runs on every do_events call once hold_loader is set.
// With the gate already open, the predicate is true and the wait returns at once.
void hold_worker() {
    // The user-interface thread must never block here, or nothing could run release_loader's
    // effect on the window; only other threads are parked.
    if (runtime::on_ui_thread())
        return;
    std::unique_lock lock(g_gate.mutex);
    g_gate.held = true;
    // Wakes wait_until_held, which waits on the same condition variable for held.
    g_gate.changed.notify_all();
    g_gate.changed.wait(lock, [] { return g_gate.open; });
}

template <typename Fn>
auto on_list(Fn&& fn) {
    return runtime::with_control<kit::IconboxEx>(forms::MainWindow, forms::video_list,
                                                 std::forward<Fn>(fn));
}

} // namespace

void write_cache(const fs::path& cache_file, const std::vector<demo::WorkshopItem>& items) {
    demo::write_bytes(cache_file, demo::workshop_cache_text(items));
}

fs::path remembered_path_file(const fs::path& program_folder) {
    return program_folder / u8"lumora\u8DEF\u5F84.txt"; // lumora路径.txt
}

void write_remembered_path(const fs::path& program_folder, std::string_view content) {
    demo::write_bytes(remembered_path_file(program_folder), content);
}

std::optional<std::string> read_remembered_path(const fs::path& program_folder) {
    // Binary mode returns the bytes unchanged, with no newline translation. A file that opens but
    // is empty gives an empty string, not nullopt.
    std::ifstream in(remembered_path_file(program_folder), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ProgramRun::ProgramRun(const fs::path& program_folder, RunOptions options) {
    // Creates the whole chain of folders if needed; it is a no-op when the folder already exists.
    fs::create_directories(program_folder);
    // The folder as the system reports a program's own: "a/b" keeps its "/" on Windows.
    fs::path run_folder = fs::path(program_folder).make_preferred();
    // If program_path gives no value, the run directory is set to a default Text instead.
    files::set_run_directory(files::program_path(run_folder).value_or(text::Text()));
    // Recorded captions are global, so captions from an earlier run would otherwise show up in
    // recorded_progress.
    runtime::testing::clear_recorded_captions();
    {
        // The gate is reset before the application starts, so a held flag left over from an
        // earlier run cannot satisfy wait_until_held.
        std::lock_guard lock(g_gate.mutex);
        g_gate.held = false;
        g_gate.open = !options.hold_loader;
    }
    kit::register_kit_controls();
    m_app = std::make_unique<runtime::testing::TestApplication>(
        runtime::testing::TestApplicationOptions{
            .templates = forms::program_forms(),
            .entry =
                [options] {
                    if (options.record_progress)
                        runtime::testing::record_label_captions();
                    // The hook is installed only when holding is asked for, so runs without
                    // hold_loader never call hold_worker.
                    if (options.hold_loader)
                        text::set_do_events_hook(&hold_worker);
                    return app::testing::program_entry_counting_free_globals();
                },
        });
}

// No ordinary ending comes while the loader runs (the main window is hidden until it is done),
// so the run is ended only once the loader has shown it.
ProgramRun::~ProgramRun() {
    // The gate must open first. A worker parked in hold_worker never shows the main window, so
    // wait_until_shown would otherwise wait out its whole bound.
    release_loader();
    if (!m_app->has_exited())
        wait_until_shown();
    // Ends the application here, after the wait, rather than leaving it to member destruction.
    m_app.reset();
}

bool ProgramRun::wait_until_shown() {
    // The && short-circuits, so the wait for idle is skipped when the window never became visible
    // within the bound.
    return m_app->wait_until([this] { return main_window_visible(); }) && m_app->wait_until_idle();
}

bool ProgramRun::wait_until_held() {
    std::unique_lock lock(g_gate.mutex);
    // Returns false if no worker parks within hang_bound. The predicate form copes with spurious
    // wakeups and with a hold that happened before this call.
    return g_gate.changed.wait_for(lock, runtime::testing::TestApplication::hang_bound,
                                   [] { return g_gate.held; });
}

void ProgramRun::release_loader() {
    std::lock_guard lock(g_gate.mutex);
    // The notify makes a parked worker recheck open and leave hold_worker.
    g_gate.open = true;
    g_gate.changed.notify_all();
}

bool ProgramRun::main_window_visible() const {
    // The visible property is read as an integer, and any nonzero value counts as visible.
    return runtime::read_unit_int(forms::MainWindow, runtime::ControlId::window,
                                  runtime::CommonProperty::visible) != 0;
}

bool ProgramRun::loading_window_loaded() const {
    return runtime::is_window_loaded(forms::LoadingWindow);
}

std::vector<text::Text> ProgramRun::recorded_progress() const {
    std::vector<text::Text> texts;
    // Keeps only the text of each caption, in recorded order.
    for (const runtime::testing::RecordedCaption& caption : runtime::testing::recorded_captions())
        texts.push_back(caption.text);
    return texts;
}

int ProgramRun::item_count() const {
    // -1 tells a missing list apart from an empty one, which gives 0.
    return on_list([](kit::IconboxEx& list) { return list.model().item_count(); }).value_or(-1);
}

text::Text ProgramRun::item_text(int item, windows::ItemElement element) const {
    // Reads by control id through the kit's text query instead of on_list, so there is no fallback
    // at this level.
    return kit::exui_quwenben_IconboxEx(windows::video_list, item, static_cast<int>(element));
}

std::int32_t ProgramRun::item_value(int item, windows::ItemElement element) const {
    return on_list([&](kit::IconboxEx& list) {
               const kit::ItemElement* found = list.model().find(item, static_cast<int>(element));
               // An absent element and an absent list both give 0, so 0 alone does not say which
               // case happened.
               return found ? found->value : 0;
           })
        .value_or(0);
}

bool ProgramRun::item_element_visible(int item, windows::ItemElement element) const {
    return on_list([&](kit::IconboxEx& list) {
               const kit::ItemElement* found = list.model().find(item, static_cast<int>(element));
               // True only when the element exists and is visible; a missing list gives false.
               return found && found->visible;
           })
        .value_or(false);
}

gfx::Point ProgramRun::element_point(int item, windows::ItemElement element) const {
    return on_list([&](kit::IconboxEx& list) {
               gfx::Rect cell = list.cell_rect(item);
               gfx::Rect part = list.model().element(static_cast<int>(element)).rect;
               // The centre is the list origin plus the cell offset plus the element offset plus
               // half its size. Example: list at 10,20, cell at 0,40 and part {4,6,30,10} give
               // 10+0+4+15 = 29 and 20+40+6+5 = 71. Odd sizes round down through integer division.
               return gfx::Point{list.rect().x + cell.x + part.x + part.width / 2,
                                 list.rect().y + cell.y + part.y + part.height / 2};
           })
        .value_or(gfx::Point{});
}

} // namespace program_tests
