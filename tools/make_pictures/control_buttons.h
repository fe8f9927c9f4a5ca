#pragma once

// The frame's own buttons, which the main window's form carries but never shows.

#include "platform/gfx/bitmap.h"

#include <vector>

namespace make_pictures {

// Twelve 30 x 30 pictures, the three nested skins of the frame's own buttons (minimise,
// maximise and restore, close) in the states normal, hot, pressed and disabled each.
std::vector<gfx::Bitmap> control_button_pictures();

} // namespace make_pictures
