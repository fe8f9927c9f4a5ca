#pragma once

// Stretching to an exact size, aspect ratio not kept, with area filtering when shrinking.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <optional>

namespace gfx {

// nullopt only for a size that no bitmap may have.
std::optional<Bitmap> stretch_bitmap(const Bitmap& source, Size size);

} // namespace gfx
