#pragma once

// Windows icon files, read by a small reader of our own: device-independent bitmap entries of
// 1, 4, 8, 24 and 32 bits per pixel with their palettes and AND masks, and PNG entries. The
// largest entry (then the deepest) that decodes is the picture.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/decode_memory.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

std::optional<Bitmap> decode_ico(std::span<const std::uint8_t> bytes);
std::optional<Bitmap> decode_ico(std::span<const std::uint8_t> bytes, DecodeMemory& memory);

} // namespace gfx
