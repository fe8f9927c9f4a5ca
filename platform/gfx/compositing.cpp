/*
 * Lays premultiplied pixels over a destination row, one row per call, using source_over and
 * scale_pixel from the header. Each routine takes a cheaper path where the result needs no
 * arithmetic: a fully opaque source replaces the destination, and a zero source or zero coverage
 * leaves it untouched.
 */
#include "platform/gfx/compositing.h"

#include <algorithm>

namespace gfx {

void blend_row(std::uint32_t* dest, const std::uint32_t* source, int count, std::uint8_t opacity) {
    if (opacity == 255) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t pixel = source[i];
            // Opaque and empty pixels are most of a picture and need no arithmetic.
            if (pixel >= 0xFF000000)
                dest[i] = pixel;
            else if (pixel != 0)
                dest[i] = source_over(pixel, dest[i]);
        }
        return;
    }
    // Below full opacity every pixel is scaled first: at opacity 128 an opaque 0xFF000000 becomes
    // 0x80000000 before it is laid over.
    for (int i = 0; i < count; ++i)
        dest[i] = source_over(scale_pixel(source[i], opacity), dest[i]);
}

void fill_row(std::uint32_t* dest, std::uint32_t color, int count) {
    if (color >= 0xFF000000) {
        std::fill(dest, dest + count, color);
        return;
    }
    if (color == 0)
        return;
    for (int i = 0; i < count; ++i)
        dest[i] = source_over(color, dest[i]);
}

void fill_row_through(std::uint32_t* dest, std::uint32_t color, const std::uint8_t* coverage,
                      int count) {
    for (int i = 0; i < count; ++i) {
        if (coverage[i] == 255)
            dest[i] = source_over(color, dest[i]);
        else if (coverage[i] != 0)
            dest[i] = source_over(scale_pixel(color, coverage[i]), dest[i]);
    }
}

} // namespace gfx
