#pragma once

// Drawing a part of a picture stretched onto a rectangle of another, computing only the pixels
// inside the clip. Shrinking averages the source pixels by the area each one covers, enlarging
// interpolates linearly; beyond its edges the part repeats its own border pixels, so the
// neighbouring parts of the same picture (a nine-grid's cells) never bleed in. All in integers,
// so every system gives the same pixels.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <cstdint>

namespace gfx {

// `part` must lie inside `source`; `clip` and `dest` are in the target's pixels.
void blit_scaled(Bitmap& target, const Rect& clip, const Bitmap& source, const Rect& part,
                 const Rect& dest, std::uint8_t opacity);

} // namespace gfx
