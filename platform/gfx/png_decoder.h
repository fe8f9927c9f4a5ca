#pragma once

// PNG through libpng: every colour type and depth, interlaced or not, to premultiplied ARGB.

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

std::optional<Bitmap> decode_png(std::span<const std::uint8_t> bytes);

} // namespace gfx
