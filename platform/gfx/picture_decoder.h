#pragma once

// One contract for every picture format: bytes in memory to a bitmap, or nothing. No decoder
// throws, prints or hands back a partial picture as if it were whole, and each refuses a
// declared size beyond the bitmap limits before it allocates anything large.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

// What one decode may hold at most, output included.
inline constexpr std::size_t max_decode_bytes = std::size_t(256) * 1024 * 1024;

enum class PictureFormat { unknown, png, jpeg, gif, ico };

PictureFormat sniff_picture_format(std::span<const std::uint8_t> bytes);

std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes);
// As above, but a decoder that can scale while decoding (JPEG) gives the smallest picture it can
// that is still at least `target` in both directions.
std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes, Size target);

} // namespace gfx
