#pragma once

// Stretching to an exact size, aspect ratio not kept. Separable resampling: shrinking averages
// every source pixel by the area it covers (a 1920 x 1080 photograph to 106 x 106 does not
// alias), enlarging interpolates linearly.
// Premultiplied channels are filtered independently, which is exact for premultiplied colour.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <optional>

namespace gfx {

// nullopt only for a size that no bitmap may have.
std::optional<Bitmap> stretch_bitmap(const Bitmap& source, Size size);

} // namespace gfx
