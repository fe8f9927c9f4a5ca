/*
 * Draws the frame's button pictures with the kit's painter. control_button_pictures walks
 * minimise, maximise and close, each through four states, so close hot lands at index 9. button
 * fills the whole picture with the state's background and then draws the glyph over it.
 */
#include "control_buttons.h"

#include "platform/gfx/painter.h"
#include "platform/gfx/shape_coverage.h"

#include <cmath>

namespace make_pictures {

namespace {

using gfx::argb;
using gfx::Argb;
using gfx::Bitmap;

enum class Glyph { minimise, maximise, close };

// True within 1 of either diagonal of the box from 8 to 22: (15, 15) lies on both, and (16, 14)
// only on the one where the two offsets sum to 0.
bool on_cross(double x, double y) {
    bool in_box = x >= 8 && x <= 22 && y >= 8 && y <= 22;
    return in_box && (std::abs((x - 15) - (y - 15)) <= 1.0 || std::abs((x - 15) + (y - 15)) <= 1.0);
}

Bitmap button(Glyph glyph, Argb background, Argb color) {
    Bitmap bitmap = std::move(*Bitmap::create({30, 30}));
    gfx::Painter painter(bitmap);
    painter.fill_rect({0, 0, 30, 30}, background);
    switch (glyph) {
    case Glyph::minimise:
        painter.fill_rect({9, 19, 12, 2}, color);
        break;
    case Glyph::maximise:
        painter.draw_rect_outline({9, 9, 12, 12}, color);
        painter.fill_rect({9, 10, 12, 1}, color);
        break;
    case Glyph::close:
        gfx::fill_shape_by_coverage(bitmap, color, on_cross);
        break;
    }
    return bitmap;
}

} // namespace

std::vector<Bitmap> control_button_pictures() {
    // Backgrounds of the four states: none, a light wash, a darker wash, none.
    const Argb backgrounds[] = {0, argb(90, 255, 255, 255), argb(60, 0, 0, 0), 0};
    const Argb glyph_colors[] = {argb(255, 255, 255, 255), argb(255, 255, 255, 255),
                                 argb(255, 230, 230, 230), argb(255, 160, 160, 160)};
    std::vector<Bitmap> pictures;
    for (Glyph glyph : {Glyph::minimise, Glyph::maximise, Glyph::close}) {
        for (int state = 0; state < 4; ++state) {
            // Only close turns opaque red when hot; every other case takes the shared wash.
            Argb background =
                glyph == Glyph::close && state == 1 ? argb(255, 232, 17, 35) : backgrounds[state];
            pictures.push_back(button(glyph, background, glyph_colors[state]));
        }
    }
    return pictures;
}

} // namespace make_pictures
