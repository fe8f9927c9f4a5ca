/*
 * initialize() gives libFuzzer a folder of generated seed pictures when the command line names no
 * corpus. run_one() puts the format's signature before each input and loads the result into one
 * group that lasts the whole process. The seeds are written without their signature because
 * run_one() puts it back. A number the group returns, other than -1, must resolve to a bitmap, or
 * the process aborts.
 */
#include "fuzz/gfx/picture_fuzzer.h"

#include "platform/files/testing/temporary_folder.h"
#include "platform/gfx/tests/fixtures.h"
#include "platform/kit/groupphoto_ex.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz_gfx {

namespace {

using gfx::fixtures::Bytes;

// The seeds drop these leading bytes and run_one() restores them, so mutations start after them.
Bytes signature(Format format) {
    switch (format) {
    case Format::png:
        return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    case Format::jpeg:
        return {0xFF, 0xD8, 0xFF};
    case Format::gif:
        return {'G', 'I', 'F', '8', '9', 'a'};
    case Format::ico:
        return {0, 0, 1, 0};
    }
    // Reached only with a value outside the four enumerators, giving an empty prefix.
    return {};
}

// The seeds cover several decoder paths per format: palette with transparency, interlaced and
// 1-bit grey PNG; progressive and grey JPEG; a GIF frame with interlacing and a transparent index;
// an ICO holding a PNG image.
std::vector<Bytes> seeds(Format format) {
    using namespace gfx::fixtures;
    const std::vector<gfx::Argb> colors{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF};
    switch (format) {
    case Format::png:
        return {make_png(PngKind::rgba8, 8, 8), make_png(PngKind::palette8_trns, 9, 7),
                make_png(PngKind::rgba8_interlaced, 10, 10), make_png(PngKind::gray1, 5, 3)};
    case Format::jpeg:
        return {make_jpeg(16, 16), make_jpeg(24, 16, {.progressive = true}),
                make_jpeg(8, 8, {.gray = true})};
    case Format::gif: {
        GifFrameLayout interlaced = gif_frame({1, 1, 3, 5}, Bytes(15, 2));
        interlaced.interlaced = true;
        interlaced.transparent = 0;
        return {make_gif(gif_layout({4, 4}, colors, {gif_frame({0, 0, 4, 4}, Bytes(16, 1))})),
                make_gif(gif_layout({6, 6}, colors,
                                    {interlaced, gif_frame({4, 4, 4, 4}, Bytes(16, 3))}, 0))};
    }
    case Format::ico: {
        IcoImage indexed = ico_image(8, 8, 8);
        indexed.palette = colors;
        indexed.values.assign(64, 2);
        IcoImage png = ico_image(4, 4, 32);
        png.png = make_png(PngKind::rgba8, 4, 4);
        return {make_ico({indexed}), make_ico({png, indexed})};
    }
    }
    return {};
}

// Writes the seeds, less their signature, into a new folder that goes at exit.
std::string write_seeds(Format format) {
    // The folder is static, so it lives until exit. An empty path means no folder was made, and no
    // seeds are written.
    static const files::testing::TemporaryFolder folder;
    if (folder.path().empty())
        return {};
    std::size_t skip = signature(format).size();
    int n = 0;
    for (const Bytes& seed : seeds(format))
        folder.write_file("seed" + std::to_string(n++),
                          {reinterpret_cast<const char*>(seed.data()) + skip, seed.size() - skip});
    return folder.path().string();
}

// Any argument after the program name that does not start with '-' counts as a corpus. For
// example, in "fuzz_jpeg -runs=10 dir", "dir" counts and "-runs=10" does not.
bool names_a_corpus(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            return true;
    return false;
}

} // namespace

int initialize(int* argc, char*** argv, Format format) {
    if (names_a_corpus(*argc, *argv))
        return 0;
    // The string is static, so its buffer, which is pushed into argv below, stays valid after
    // initialize() returns.
    static std::string folder = write_seeds(format);
    if (folder.empty())
        return 0;
    // The array is static because *argv keeps pointing into it. It copies the arguments, then the
    // folder is appended and then a null; argc leaves out the null, so 2 arguments become 3.
    static std::vector<char*> arguments(*argv, *argv + *argc);
    arguments.push_back(folder.data());
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

int run_one(Format format, const std::uint8_t* data, std::size_t size) {
    // The group is created once and reused for every input.
    static kit::GroupphotoEx* group = [] {
        kit::GroupphotoEx* made = nullptr;
        kit::exui_leichushihua_GroupphotoEx(made);
        return made;
    }();
    static const Bytes prefix = signature(format);
    Bytes bytes = prefix;
    bytes.insert(bytes.end(), data, data + size);
    // Sizing again disposes the stored bitmaps, so memory stays flat over a long run.
    kit::exui_chuangjian_GroupphotoEx(group, 106, 106);
    int number = kit::exui_zairuweitucongzijieji_GroupphotoEx(group, bytes);
    // -1 is the load's failure result and is not checked further.
    if (number != -1 && !kit::exui_quweitujubing_GroupphotoEx(group, number).resolve())
        std::abort(); // a number the group gave out must name a bitmap
    return 0;
}

} // namespace fuzz_gfx
