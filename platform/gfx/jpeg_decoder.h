#pragma once

// JPEG through libjpeg-turbo. With a target size the decoder scales in the DCT to the smallest
// power-of-two fraction (1/2, 1/4, 1/8) that still covers the target in both directions, so a
// large photograph never exists at full size. A progressive picture of more than 100 scans is
// refused. Print pictures (CMYK and YCCK, inverted by the Adobe marker or not) are turned into
// screen colours.
//
// A picture whose file ends early shows what was received, as common viewers show it: the rows
// that arrived as they are, the part that never came the library's mid-grey (a progressive
// picture: coarser everywhere). For a preview, most of a picture says more than an empty frame.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/decode_memory.h"
#include "platform/gfx/geometry.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

inline constexpr int max_jpeg_scans = 100;

std::optional<Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, Size target = {});
std::optional<Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, Size target,
                                  DecodeMemory& memory);

// The DCT scale denominator (1, 2, 4 or 8) chosen for a picture of `size` and a target.
int jpeg_scale_denominator(Size size, Size target);

} // namespace gfx
