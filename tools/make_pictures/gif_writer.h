#pragma once

// Writes a GIF89a animation through giflib: a global colour table, a loop count, and frames
// each with a graphic control extension.

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace make_pictures {

struct GifFrame {
    gfx::Rect rect;
    std::vector<std::uint8_t> indices; // rect.width * rect.height
    int delay = 0;
    int disposal = 0;
    int transparent_index = -1;
};

struct GifAnimation {
    gfx::Size screen;
    std::vector<gfx::Argb> colors; // a power of two entries
    int color_resolution = 8;
    int background_index = 0;
    int loop_count = 0;
    std::vector<GifFrame> frames;
};

// Empty when giflib fails.
std::vector<std::uint8_t> write_gif(const GifAnimation& animation);

} // namespace make_pictures
