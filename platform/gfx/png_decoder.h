#pragma once

// PNG through libpng: every colour type and depth, interlaced or not, to premultiplied ARGB.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/decode_memory.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

std::optional<Bitmap> decode_png(std::span<const std::uint8_t> bytes);
// Within a decode that is already drawing on `memory`; libpng's own blocks count too.
std::optional<Bitmap> decode_png(std::span<const std::uint8_t> bytes, DecodeMemory& memory);

} // namespace gfx
