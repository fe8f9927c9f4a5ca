// The whole loader on the headless display: Steam folders of 500, 2,000 and 8,000 items whose
// previews are 1920 x 1080 photograph-like JPEGs, baseline and progressive. For each: start to
// main window shown, the loader's stages, peak memory against the bitmaps' own size, the preview
// stage's wall time on one thread and on the pool, and the pool's speed-up; for each kind the
// preview stage against a plain scaled decode of the same files, in CPU time.
//
//     loader_benchmark [--items N] [--kind baseline|progressive] [--runs R]
//                      [--one-thread-items M] [--compare-only]
//
// One thread is timed on the first M items (default 512) and scaled to the whole list: the
// pictures repeat every 16 items, so the cost per item is the same, and a progressive list of
// 8,000 would take many minutes on one thread. The sixteen pictures of each kind are made once
// and every list links to them. --compare-only measures only the comparison with
// the scaled decode, for profiling.

#include "app/program.h"
#include "bench/support/scaled_decode.h"
#include "catalog/file_times.h"
#include "catalog/video_catalogue.h"
#include "forms/ids.h"
#include "forms/program_forms.h"
#include "platform/files/file_io.h"
#include "platform/files/path.h"
#include "platform/files/run_directory.h"
#include "platform/files/testing/temporary_folder.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/kit.h"
#include "platform/kit/picture_queue.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/caption_recorder.h"
#include "platform/runtime/testing/test_application.h"
#include "tools/make_demo/picture_encoding.h"
#include "tools/make_demo/workshop_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int distinct_pictures = 16;
constexpr gfx::Size preview_size{1920, 1080};
constexpr int preview_side = 106;

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct Fixture {
    fs::path root;
    fs::path program_folder;
    std::vector<fs::path> videos;
    std::vector<fs::path> previews;
};

enum class Kind { baseline, progressive };

const char* name_of(Kind kind) {
    return kind == Kind::baseline ? "baseline" : "progressive";
}

Fixture fixture_paths(const fs::path& root, int items) {
    Fixture fixture{root, root / "Tools", {}, {}};
    for (int i = 0; i < items; ++i) {
        fixture.videos.push_back(root / "videos" / (std::to_string(i) + ".mp4"));
        fixture.previews.push_back(root / "previews" / (std::to_string(i) + ".jpg"));
    }
    return fixture;
}

// Photographs have fine detail everywhere, which smooth made-up pictures lack, and decoding it
// is most of a preview's cost: a grain of a few levels over every pixel, fixed by its position.
void add_grain(gfx::Bitmap& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::uint32_t hash = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            int grain = int(hash >> 28) - 8;
            gfx::Argb color = picture.argb_at(x, y);
            auto grained = [&](std::uint8_t channel) {
                return std::uint8_t(std::clamp(int(channel) + grain, 0, 255));
            };
            picture.set_pixel(x, y,
                              gfx::premultiply(gfx::argb(255, grained(gfx::red_of(color)),
                                                         grained(gfx::green_of(color)),
                                                         grained(gfx::blue_of(color)))));
        }
}

std::vector<fs::path> picture_paths(const fs::path& folder) {
    std::vector<fs::path> pictures;
    for (int p = 0; p < distinct_pictures; ++p)
        pictures.push_back(folder / (std::to_string(p) + ".jpg"));
    return pictures;
}

// The pictures of one kind, made once for every list of that kind.
void write_pictures(const fs::path& folder, Kind kind) {
    std::vector<fs::path> pictures = picture_paths(folder);
    for (int p = 0; p < distinct_pictures; ++p) {
        gfx::Bitmap picture =
            demo::preview_picture(preview_size, p, "Preview " + std::to_string(p + 1));
        add_grain(picture);
        demo::write_bytes(pictures[std::size_t(p)],
                          demo::encode_jpeg(picture, 85, kind == Kind::progressive));
    }
}

void write_fixture(const Fixture& fixture, const fs::path& pictures_folder) {
    std::vector<fs::path> pictures = picture_paths(pictures_folder);
    std::vector<demo::WorkshopItem> items;
    for (std::size_t i = 0; i < fixture.videos.size(); ++i) {
        demo::write_bytes(fixture.videos[i], "video " + std::to_string(i));
        fs::create_directories(fixture.previews[i].parent_path());
        fs::create_hard_link(pictures[i % pictures.size()], fixture.previews[i]);
        items.push_back({"Video " + std::to_string(i), "12.3 MB",
                         demo::cache_spelling(fixture.videos[i]),
                         demo::cache_spelling(fixture.previews[i])});
    }
    fs::path cache = fixture.root / "workshopcache.json";
    demo::write_bytes(cache, demo::workshop_cache_text(items));
    fs::create_directories(fixture.program_folder);
    demo::write_bytes(fixture.program_folder / "lumora\u8DEF\u5F84.txt",
                      demo::cache_spelling(cache));
}

// Runs `work` (to a success flag) in a child process: what it writes leaves no memory in this
// one, and what it measures starts from no memory that an earlier list left behind.
template <typename Work>
bool in_child(Work&& work) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        bool done = work();
        std::fflush(stdout);
        std::_Exit(done ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

long status_kilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct ProgramRun {
    double shown = 0;
    std::vector<double> progress; // seconds from the start to each progress text
    long rss_before_kb = 0;
    long peak_kb = 0;
    int items = 0;
};

ProgramRun run_program(const Fixture& fixture) {
    files::set_run_directory(files::windows_path(fixture.program_folder.string()));
    kit::register_kit_controls();
    runtime::testing::clear_recorded_captions();
    ProgramRun result;
    result.rss_before_kb = status_kilobytes("VmRSS:");
    reset_peak_memory();
    Clock::time_point start = Clock::now();
    {
        runtime::testing::TestApplication app({
            .templates = forms::program_forms(),
            .entry =
                [] {
                    runtime::testing::record_label_captions();
                    return app::program_entry();
                },
        });
        app.wait_until(
            [] {
                return runtime::read_unit_int(forms::MainWindow, runtime::ControlId::window,
                                              runtime::CommonProperty::visible) != 0;
            },
            std::chrono::minutes(10));
        result.shown = seconds_between(start, Clock::now());
        result.peak_kb = status_kilobytes("VmHWM:");
        result.items = int(catalog::g_video_entries.size());
    }
    for (const runtime::testing::RecordedCaption& caption : runtime::testing::recorded_captions())
        result.progress.push_back(seconds_between(start, caption.time));
    return result;
}

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The stages measured alone run on this thread: its CPU time counts what they do and nothing
// that other processes on a shared machine do.
template <typename Fn>
double timed(Fn&& fn) {
    double start = thread_cpu_seconds();
    fn();
    return thread_cpu_seconds() - start;
}

double file_times_alone(const Fixture& fixture) {
    return timed([&] {
        text::Text time;
        for (const fs::path& video : fixture.videos)
            catalog::get_file_times(demo::cache_spelling(video), &time);
    });
}

std::vector<text::Text> preview_paths(const Fixture& fixture, std::size_t count) {
    std::vector<text::Text> paths;
    for (std::size_t i = 0; i < std::min(count, fixture.previews.size()); ++i)
        paths.push_back(demo::cache_spelling(fixture.previews[i]));
    return paths;
}

// The list's preview stage as the program runs it: every file read, decoded and stretched on
// `threads` threads, and stored into a group in list order. Wall time.
double preview_stage(const std::vector<text::Text>& paths, int threads) {
    kit::GroupphotoEx* group = nullptr;
    kit::exui_leichushihua_GroupphotoEx(group);
    kit::exui_chuangjian_GroupphotoEx(group, preview_side, preview_side);
    Clock::time_point start = Clock::now();
    {
        kit::PictureQueue queue(paths, {preview_side, preview_side}, std::size_t(32) << 20,
                                threads);
        for (std::size_t i = 0; i < paths.size(); ++i)
            kit::store_prepared_picture(group, queue.take(i));
    }
    double seconds = seconds_between(start, Clock::now());
    kit::exui_leixiaohui_GroupphotoEx(group);
    return seconds;
}

// The same stage on this thread alone, in its CPU time, for the comparison with the baseline.
double previews_alone(const std::vector<text::Text>& paths) {
    kit::GroupphotoEx* group = nullptr;
    kit::exui_leichushihua_GroupphotoEx(group);
    kit::exui_chuangjian_GroupphotoEx(group, preview_side, preview_side);
    double seconds = timed([&] {
        kit::PictureQueue queue(paths, {preview_side, preview_side}, std::size_t(32) << 20, 0);
        for (std::size_t i = 0; i < paths.size(); ++i)
            kit::store_prepared_picture(group, queue.take(i));
    });
    kit::exui_leixiaohui_GroupphotoEx(group);
    return seconds;
}

// The graphics benchmark's baseline for the same files.
double scaled_decode_baseline(const std::vector<text::Text>& paths) {
    std::vector<text::ByteSet> files;
    for (const text::Text& preview : paths)
        files.push_back(files::read_file(preview));
    std::vector<unsigned char> pixels;
    return timed([&] {
        for (const text::ByteSet& bytes : files)
            bench::scaled_decode(bytes, pixels);
    });
}

// Stage lengths of one run, from its progress texts; progress[0] is the label's declared caption,
// written as the loading window was created.
struct Stages {
    double to_text_1 = 0, catalogue = 0, sort = 0, filling = 0, showing = 0, shown = 0;
};

Stages stages_of(const ProgramRun& run) {
    const std::vector<double>& p = run.progress;
    return {p[1], p[2] - p[1], p[3] - p[2], p[4] - p[3], run.shown - p[4], run.shown};
}

// On a shared machine the least disturbed run is the truest: every figure is the best of several.
Stages best_of(const std::vector<Stages>& runs) {
    Stages best = runs.front();
    for (const Stages& r : runs) {
        best.to_text_1 = std::min(best.to_text_1, r.to_text_1);
        best.catalogue = std::min(best.catalogue, r.catalogue);
        best.sort = std::min(best.sort, r.sort);
        best.filling = std::min(best.filling, r.filling);
        best.showing = std::min(best.showing, r.showing);
        best.shown = std::min(best.shown, r.shown);
    }
    return best;
}

struct Alone {
    double previews = 1e9, baseline = 1e9;
};

// Interleaved, so that a busy spell of the machine weighs on both alike. The previews are
// compared on the first 160 items: ten rounds of the sixteen pictures.
Alone measure_alone(const Fixture& fixture, int repetitions) {
    std::vector<text::Text> paths = preview_paths(fixture, 10 * distinct_pictures);
    Alone best;
    for (int r = 0; r < repetitions; ++r) {
        best.previews = std::min(best.previews, previews_alone(paths));
        best.baseline = std::min(best.baseline, scaled_decode_baseline(paths));
    }
    return best;
}

struct PoolFigures {
    double one_thread = 0; // scaled to the whole list
    int one_thread_items = 0;
    double pool = 0;
    int threads = 0;
};

PoolFigures measure_pool(const Fixture& fixture, int one_thread_items, int repetitions) {
    std::vector<text::Text> all = preview_paths(fixture, fixture.previews.size());
    std::vector<text::Text> some = preview_paths(fixture, std::size_t(one_thread_items));
    PoolFigures best{1e9, int(some.size()), 1e9, kit::PictureQueue::default_threads()};
    for (int r = 0; r < repetitions; ++r) {
        best.pool = std::min(best.pool, preview_stage(all, best.threads));
        best.one_thread = std::min(best.one_thread, preview_stage(some, 1) * double(all.size()) /
                                                        double(some.size()));
    }
    return best;
}

void print_stages(const Stages& s, double file_times) {
    std::printf("  Start to main window shown:  %8.3f s\n", s.shown);
    std::printf("    start to progress text 1:  %8.3f s  (runtime, forms, loading window)\n",
                s.to_text_1);
    std::printf("    catalogue (text 1 to 2):   %8.3f s  (file times alone: %.3f s CPU)\n",
                s.catalogue, file_times);
    std::printf("    sort (text 2 to 3):        %8.3f s\n", s.sort);
    std::printf("    list filling (text 3 to 4):%8.3f s  (the preview stage, on the pool)\n",
                s.filling);
    std::printf("    refresh and show:          %8.3f s\n", s.showing);
}

void print_pool(const PoolFigures& pool, int items) {
    std::printf("  Preview stage, wall time:    %8.3f s on 1 thread%s, %.3f s on %d threads: "
                "speed-up %.2f (%.2f of one thread)\n",
                pool.one_thread,
                pool.one_thread_items < items
                    ? (" (from " + std::to_string(pool.one_thread_items) + " items)").c_str()
                    : "",
                pool.pool, pool.threads, pool.one_thread / pool.pool, pool.pool / pool.one_thread);
}

void print_memory(int items, const ProgramRun& first) {
    double bitmaps_mb = double(items) * preview_side * preview_side * 4 / (1024 * 1024);
    double peak_mb = first.peak_kb / 1024.0, before_mb = first.rss_before_kb / 1024.0;
    std::printf("  Memory (first run): %.1f MB before, peak %.1f MB (%.1f MB above); bitmaps "
                "%.1f MB, goal: peak <= %.1f MB\n",
                before_mb, peak_mb, peak_mb - before_mb, bitmaps_mb, bitmaps_mb + 64);
}

void print_alone(const Alone& alone) {
    std::printf("  Preview stage on one thread against the scaled decode (160 items, CPU time): "
                "%.3f s / %.3f s = %.2f, goal <= 1.3\n",
                alone.previews, alone.baseline, alone.previews / alone.baseline);
}

struct Options {
    std::vector<int> items{500, 2000, 8000};
    std::vector<Kind> kinds{Kind::baseline, Kind::progressive};
    int runs = 1;
    int one_thread_items = 512;
    bool compare_only = false;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--compare-only") {
            options.compare_only = true;
            continue;
        }
        if (i + 1 == argc)
            break;
        std::string value = argv[++i];
        if (option == "--items")
            options.items = {std::max(1, std::atoi(value.c_str()))};
        else if (option == "--kind")
            options.kinds = {value == "progressive" ? Kind::progressive : Kind::baseline};
        else if (option == "--runs")
            options.runs = std::max(1, std::atoi(value.c_str()));
        else if (option == "--one-thread-items")
            options.one_thread_items = std::max(1, std::atoi(value.c_str()));
    }
    return options;
}

// One list: the program run `runs` times (best of), then the preview stage alone.
bool measure_list(const Fixture& fixture, int items, const Options& options) {
    std::vector<ProgramRun> program_runs;
    std::vector<Stages> stages;
    for (int r = 0; r < options.runs; ++r) {
        program_runs.push_back(run_program(fixture));
        const ProgramRun& run = program_runs.back();
        if (run.progress.size() < 5 || run.items != items) {
            std::printf("The run did not complete: %d items, %zu progress texts\n", run.items,
                        run.progress.size());
            return false;
        }
        stages.push_back(stages_of(run));
    }
    print_stages(best_of(stages), file_times_alone(fixture));
    print_memory(items, program_runs.front());
    print_pool(measure_pool(fixture, options.one_thread_items, options.runs), items);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    std::printf("%u cores; the pool uses %d threads\n", std::thread::hardware_concurrency(),
                kit::PictureQueue::default_threads());
    for (Kind kind : options.kinds) {
        files::testing::TemporaryFolder pictures;
        if (pictures.path().empty() ||
            !in_child([&] { return write_pictures(pictures.path(), kind), true; }))
            return 1;
        for (int items : options.items) {
            files::testing::TemporaryFolder folder;
            if (folder.path().empty())
                return 1;
            Fixture fixture = fixture_paths(folder.path(), items);
            std::printf("\n%d items, %d x %d %s JPEG previews:\n", items, preview_size.width,
                        preview_size.height, name_of(kind));
            bool first = items == options.items.front();
            bool measured =
                in_child([&] { return write_fixture(fixture, pictures.path()), true; }) &&
                in_child([&] {
                    if (!options.compare_only && !measure_list(fixture, items, options))
                        return false;
                    if (first)
                        print_alone(measure_alone(fixture, std::max(3, options.runs)));
                    return true;
                });
            if (!measured)
                return 1;
        }
    }
    return 0;
}
