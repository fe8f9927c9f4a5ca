/*
 * Fills every pixel of the bitmap with `color` at an alpha scaled by how many of its 16 sample
 * points `inside` accepts, painting through a Painter; pixels with no hits are left alone.
 */
#include "platform/gfx/shape_coverage.h"

#include "platform/gfx/painter.h"

#include <cmath>

namespace gfx {

void fill_shape_by_coverage(Bitmap& bitmap, Argb color,
                            const std::function<bool(double x, double y)>& inside) {
    Painter painter(bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            // For example, 6 hits of an opaque colour give lround(255 * 6 / 16.0) = 96.
            auto alpha = std::uint8_t(std::lround(alpha_of(color) * hits / 16.0));
            if (alpha > 0)
                painter.fill_rect({x, y, 1, 1}, (color & 0xFFFFFF) | (Argb(alpha) << 24));
        }
    }
}

} // namespace gfx
