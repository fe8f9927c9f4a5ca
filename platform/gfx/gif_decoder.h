#pragma once

// GIF through giflib, read record by record so that a still picture costs its first frame
// only. Frames are clipped to the logical screen; a colour index beyond the colour map is
// transparent; a frame of zero size or beyond the bitmap limits fails the picture.

#include "platform/gfx/animation.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/decode_memory.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

// The first frame composed on a transparent logical screen; later frames are not decoded.
std::optional<Bitmap> decode_gif(std::span<const std::uint8_t> bytes);
std::optional<Bitmap> decode_gif(std::span<const std::uint8_t> bytes, DecodeMemory& memory);

// Every frame. A file that ends between two records after at least one frame counts as
// ended; one that ends inside a frame fails.
std::optional<Animation> decode_gif_animation(std::span<const std::uint8_t> bytes);

} // namespace gfx
