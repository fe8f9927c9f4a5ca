// The cache pipeline, stage by stage and whole, on a generated cache of 4,000 items. Each
// benchmark reports the cache bytes it gets through per second and the peak heap it needed, as a
// multiple of the cache's size.

#include "cache_generator.h"
#include "catalog/cache_items.h"
#include "catalog/cache_text_decoding.h"
#include "catalog/file_times.h"
#include "catalog/text_extraction.h"
#include "catalog/video_catalogue.h"
#include "platform/files/file_io.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Heap accounting: every allocation of the program's own containers goes through these.
namespace {

std::atomic<std::size_t> g_heap_now{0};
std::atomic<std::size_t> g_heap_peak{0};

void* counted_allocation(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    std::size_t now = g_heap_now += malloc_usable_size(p);
    std::size_t peak = g_heap_peak.load();
    while (now > peak && !g_heap_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void counted_free(void* p) {
    if (!p)
        return;
    g_heap_now -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}

namespace {

const bench::GeneratedCache& usual_cache() {
    static bench::GeneratedCache cache({});
    return cache;
}

// Every item but the last lacks "youtube", so the items overlap up to the end of the cache.
const bench::GeneratedCache& overlapping_cache() {
    static bench::GeneratedCache cache({.items = 4000, .youtube_in_every_item = false});
    return cache;
}

const text::Text& decoded(const bench::GeneratedCache& cache) {
    static text::Text usual = catalog::decode_cache_text(usual_cache().text(), true);
    static text::Text overlapping = catalog::decode_cache_text(overlapping_cache().text(), true);
    return &cache == &usual_cache() ? usual : overlapping;
}

// Runs `step` per iteration and reports throughput over the cache and the peak heap above what
// was live before, relative to the cache's size.
template <typename Step>
void measure(benchmark::State& state, const bench::GeneratedCache& cache, Step step) {
    std::size_t peak_above = 0;
    decoded(cache); // made once, outside the measurement
    for (auto _ : state) {
        std::size_t before = g_heap_now.load();
        g_heap_peak = before;
        step();
        peak_above = std::max(peak_above, g_heap_peak.load() - before);
    }
    auto size = static_cast<double>(cache.text().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cache.text().size()));
    state.counters["cache_MB"] = size / 1e6;
    state.counters["peak_heap_x_cache"] = static_cast<double>(peak_above) / size;
}

// The program reads its cache once, into memory it has not used before: each read here starts
// with the heap's free memory given back to the system.
void BM_Read(benchmark::State& state) {
    const auto& cache = usual_cache();
    measure(state, cache, [&] {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(files::read_text_file(cache.windows_path()));
    });
}

void BM_Decode(benchmark::State& state) {
    const auto& cache = usual_cache();
    measure(state, cache,
            [&] { benchmark::DoNotOptimize(catalog::decode_cache_text(cache.text(), true)); });
}

void BM_Split(benchmark::State& state) {
    const auto& cache = usual_cache();
    measure(state, cache,
            [&] { benchmark::DoNotOptimize(catalog::split_cache_items(decoded(cache))); });
}

// The general routine with its copies, for comparison with the split the catalogue uses.
void BM_ExtractAllBetween(benchmark::State& state) {
    const auto& cache = usual_cache();
    measure(state, cache, [&] {
        text::TextArray items;
        catalog::extract_all_between(decoded(cache), catalog::item_start_delimiter,
                                     catalog::item_end_delimiter, items);
        benchmark::DoNotOptimize(items);
    });
}

void BM_Extract(benchmark::State& state) {
    const auto& cache = usual_cache();
    std::vector<std::string_view> items = catalog::split_cache_items(decoded(cache));
    measure(state, cache, [&] {
        catalog::ItemValueReader reader(decoded(cache));
        for (std::string_view item : items)
            benchmark::DoNotOptimize(reader.read(item));
    });
}

void BM_FileTimes(benchmark::State& state) {
    const auto& cache = usual_cache();
    std::vector<text::Text> paths;
    catalog::ItemValueReader reader(decoded(cache));
    for (std::string_view item : catalog::split_cache_items(decoded(cache)))
        paths.emplace_back(reader.read(item).file_path);
    measure(state, cache, [&] {
        text::Text time;
        for (const text::Text& path : paths)
            benchmark::DoNotOptimize(catalog::get_file_times(path, &time));
    });
}

void build(benchmark::State& state, const bench::GeneratedCache& cache) {
    measure(state, cache, [&] {
        catalog::build_video_catalogue(cache.windows_path());
        catalog::sort_video_entries();
    });
    state.counters["entries"] = static_cast<double>(catalog::g_video_entries.size());
    catalog::release_video_entries();
}

void BM_BuildVideoCatalogue(benchmark::State& state) {
    build(state, usual_cache());
}

void BM_BuildVideoCatalogueOverlapping(benchmark::State& state) {
    build(state, overlapping_cache());
}

// Searches on a cache without a single double-byte character must stay linear: the time per item
// stays flat from 2,000 to 16,000 items.
void BM_BuildVideoCatalogueAsciiOnly(benchmark::State& state) {
    bench::GeneratedCache cache({.items = static_cast<int>(state.range(0)),
                                 .youtube_in_every_item = true,
                                 .ascii_only = true});
    build(state, cache);
    state.SetComplexityN(state.range(0));
    state.counters["time_per_item"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractAllBetween)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVideoCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVideoCatalogueOverlapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVideoCatalogueAsciiOnly)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
