#pragma once

// One contract for every picture format: bytes in memory to a bitmap, or nothing. No decoder
// throws or prints; each refuses a declared size beyond the bitmap limits before it allocates
// anything large, and holds its memory within the decode budget shared by all decodes in flight
// (decode_memory.h). A file cut short fails, with one exception: a JPEG that ends early gives
// what was received, as jpeg_decoder.h says, since that is what a viewer shows of it.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/decode_memory.h"
#include "platform/gfx/geometry.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

enum class PictureFormat { unknown, png, jpeg, gif, ico };

PictureFormat sniff_picture_format(std::span<const std::uint8_t> bytes);

std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes);
// As above, but a decoder that can scale while decoding (JPEG) gives the smallest picture it can
// that is still at least `target` in both directions.
std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes, Size target);
// Within a decode that is already drawing on `memory`.
std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes, Size target,
                                     DecodeMemory& memory);

} // namespace gfx
