#pragma once

// Picture files made by the tests themselves: PNG and JPEG through the libraries' encoders,
// GIF and icon files by small writers of our own that can also write what encoders refuse
// (frames outside the screen, colour indexes beyond the map, zero-sized frames).

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gfx::fixtures {

using Bytes = std::vector<std::uint8_t>;

// A pattern with some variety in every channel.
Argb pattern_color(int x, int y, bool with_alpha);

enum class PngKind {
    rgba8,
    rgb8,
    gray8,
    gray_alpha8,
    rgba16,
    palette8_trns,
    gray1,
    rgba8_interlaced
};
// A width x height PNG of pattern_color in the given kind; expected_png_color gives what a
// decoder must read back.
Bytes make_png(PngKind kind, int width, int height);
Argb expected_png_color(PngKind kind, int x, int y);
// Rewrites the size in a PNG's header (with its checksum).
Bytes with_png_size(Bytes png, std::uint32_t width, std::uint32_t height);
// A 1 x 1 PNG's signature and header, then a chunk of `type` that declares `length` bytes and
// ends after three of them.
Bytes png_with_declared_chunk(const char (&type)[5], std::uint32_t length);

// Print pictures: ink amounts for cyan, magenta, yellow and black, stored as they are without an
// Adobe marker, or inverted with one (as common editors write them), or as YCCK.
enum class JpegInk { none, cmyk, cmyk_adobe, ycck_adobe };

struct JpegOptions {
    bool gray = false;
    JpegInk ink = JpegInk::none;
    bool progressive = false;
    // Progressive with one scan per coefficient and then one refinement per coefficient:
    // 128 scans.
    bool many_scans = false;
    int quality = 90;
};
// A smooth gradient, so that decoded colours stay close to pattern_jpeg_color.
Bytes make_jpeg(int width, int height, JpegOptions options = {});
Argb pattern_jpeg_color(int x, int y, int width, int height);

struct GifFrameLayout {
    Rect rect;
    std::vector<std::uint8_t> indices; // rect.width * rect.height, rows top to bottom
    bool interlaced = false;
    bool control = true; // write a graphic control extension
    int delay = 0;
    int disposal = 0;
    int transparent = -1;
    std::vector<Argb> local_map;
};
struct GifLayout {
    Size screen;
    std::vector<Argb> global_map;
    std::vector<GifFrameLayout> frames;
    std::optional<int> loop_count;
    bool trailer = true;
    int code_size = 0; // LZW minimum code size; 0 picks one from the maps
};
GifFrameLayout gif_frame(Rect rect, std::vector<std::uint8_t> indices);
GifLayout gif_layout(Size screen, std::vector<Argb> global_map,
                     std::vector<GifFrameLayout> frames = {},
                     std::optional<int> loop_count = std::nullopt);
Bytes make_gif(const GifLayout& layout);

struct IcoImage {
    int width = 0;
    int height = 0;
    int bit_count = 32;
    std::vector<Argb> palette;         // for bit counts up to 8
    std::vector<std::uint32_t> values; // palette indexes, or ARGB words
    std::vector<bool> mask;            // true = transparent; empty = all opaque
    Bytes png;                         // a PNG entry instead of a bitmap
};
IcoImage ico_image(int width, int height, int bit_count);
Bytes make_ico(const std::vector<IcoImage>& images);

} // namespace gfx::fixtures
