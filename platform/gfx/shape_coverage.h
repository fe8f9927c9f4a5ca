#pragma once

// Small smooth shapes (arrows, bars, crosses) for the built-in pictures, without a path
// rasteriser: each pixel takes `color` at the share of its 4 x 4 sample points that lie inside
// the shape.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"

#include <functional>

namespace gfx {

// `inside` says whether a point, in pixel coordinates with (0, 0) at the top-left corner of the
// first pixel, lies inside the shape. Drawn over what the bitmap holds.
void fill_shape_by_coverage(Bitmap& bitmap, Argb color,
                            const std::function<bool(double x, double y)>& inside);

} // namespace gfx
