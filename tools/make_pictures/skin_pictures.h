#pragma once

// The kit's built-in skin pictures, drawn from their descriptions.

#include "platform/gfx/bitmap.h"

#include <vector>

namespace make_pictures {

// 188 x 164, opaque: a blue band over the top 30 rows, a white body, a blue 1-pixel border.
gfx::Bitmap window_skin();

// Four 45 x 25 pictures: normal, hot, pressed, disabled.
std::vector<gfx::Bitmap> button_skin();

// Two 10 x 34 scroll bar pictures: normal, hot.
std::vector<gfx::Bitmap> scroll_bar_pictures();

// Six 10 x 9 arrows: up normal, hot, pressed, then down normal, hot, pressed.
std::vector<gfx::Bitmap> scroll_arrow_pictures();

// Twelve 30 x 30 pictures, the three nested skins of the frame's own buttons (minimise,
// maximise and restore, close) in the states normal, hot, pressed and disabled each.
std::vector<gfx::Bitmap> control_button_pictures();

} // namespace make_pictures
