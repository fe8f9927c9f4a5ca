/*
 * Lays one decoded frame over a screen bitmap.
 */
#include "platform/gfx/animation.h"

namespace gfx {

void draw_frame(Bitmap& screen, const AnimationFrame& frame) {
    if (!frame.pixels)
        return;
    for (int y = 0; y < frame.rect.height; ++y) {
        const std::uint32_t* in = frame.pixels->scanline(y);
        std::uint32_t* out = screen.scanline(frame.rect.y + y) + frame.rect.x;
        // Only pixels with a nonzero alpha replace the screen's; partly transparent ones are
        // copied, not blended.
        for (int x = 0; x < frame.rect.width; ++x)
            if (in[x] >> 24)
                out[x] = in[x];
    }
}

} // namespace gfx
