// Picture costs: a 1920 x 1080 JPEG preview through the image group against libjpeg-turbo's
// scaled decode alone; a 512 x 512 PNG; the first frame of a 200-frame GIF against a 1-frame
// GIF of the same screen. Prints the two ratios of CPU times against their goals at the end
// (run with --benchmark_repetitions=5 on a busy machine).

#include "bench/support/scaled_decode.h"
#include "platform/gfx/gif_decoder.h"
#include "platform/gfx/png_decoder.h"
#include "platform/gfx/tests/fixtures.h"
#include "platform/kit/groupphoto_ex.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using gfx::fixtures::Bytes;

const Bytes& photo_jpeg() {
    static const Bytes jpeg = gfx::fixtures::make_jpeg(1920, 1080, {.quality = 85});
    return jpeg;
}

const Bytes& gif_of(int frames) {
    static std::map<int, Bytes> made;
    auto [it, inserted] = made.try_emplace(frames);
    if (inserted) {
        const gfx::Size screen{320, 240};
        std::vector<gfx::Argb> colors;
        for (int i = 0; i < 64; ++i)
            colors.push_back(gfx::argb(255, std::uint8_t(i * 4), std::uint8_t(255 - i * 4), 90));
        std::vector<gfx::fixtures::GifFrameLayout> frame_list;
        for (int f = 0; f < frames; ++f) {
            std::vector<std::uint8_t> indices;
            for (int y = 0; y < screen.height; ++y)
                for (int x = 0; x < screen.width; ++x)
                    indices.push_back(std::uint8_t((x / 8 + y / 8 + f) % 64));
            frame_list.push_back(
                gfx::fixtures::gif_frame({0, 0, screen.width, screen.height}, indices));
        }
        it->second =
            gfx::fixtures::make_gif(gfx::fixtures::gif_layout(screen, colors, frame_list, 0));
    }
    return it->second;
}

void preview_jpeg_through_group(benchmark::State& state) {
    const Bytes& jpeg = photo_jpeg();
    kit::GroupphotoEx* group = nullptr;
    kit::exui_leichushihua_GroupphotoEx(group);
    kit::exui_chuangjian_GroupphotoEx(group, 106, 106);
    for (auto _ : state) {
        // The bitmaps stay, as the program's do; the group starts again now and then, off the
        // clock, to bound the memory.
        if (group->count() == 2000) {
            state.PauseTiming();
            kit::exui_chuangjian_GroupphotoEx(group, 106, 106);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(kit::exui_zairuweitucongzijieji_GroupphotoEx(group, jpeg));
    }
    kit::exui_leixiaohui_GroupphotoEx(group);
}
BENCHMARK(preview_jpeg_through_group)->Unit(benchmark::kMicrosecond);

// libjpeg-turbo alone: 1/8 DCT scaling into a buffer, nothing else.
void scaled_decode_alone(benchmark::State& state) {
    const Bytes& jpeg = photo_jpeg();
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        bench::scaled_decode(jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(scaled_decode_alone)->Unit(benchmark::kMicrosecond);

void png_512(benchmark::State& state) {
    static const Bytes png = gfx::fixtures::make_png(gfx::fixtures::PngKind::rgba8, 512, 512);
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::decode_png(png));
}
BENCHMARK(png_512)->Unit(benchmark::kMicrosecond);

void gif_first_frame(benchmark::State& state) {
    const Bytes& gif = gif_of(int(state.range(0)));
    state.counters["file_kb"] = double(gif.size()) / 1024;
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::decode_gif(gif));
}
BENCHMARK(gif_first_frame)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's best time per iteration over its repetitions, for the ratios: on a
// shared machine the best run is the one least disturbed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            auto [it, inserted] = times.try_emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
            if (!inserted)
                it->second = std::min(it->second, run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void print_ratio(const RatioReporter& reporter, const char* what, const std::string& a,
                 const std::string& b, double goal) {
    auto ta = reporter.times.find(a);
    auto tb = reporter.times.find(b);
    if (ta == reporter.times.end() || tb == reporter.times.end())
        return;
    double ratio = ta->second / tb->second;
    std::printf("%s: %.2f (goal at most %.1f) %s\n", what, ratio, goal,
                ratio <= goal ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratio(reporter, "JPEG preview / scaled decode alone", "preview_jpeg_through_group",
                "scaled_decode_alone", 1.3);
    print_ratio(reporter, "GIF first frame, 200 frames / 1 frame", "gif_first_frame/200",
                "gif_first_frame/1", 1.2);
    benchmark::Shutdown();
    return 0;
}
