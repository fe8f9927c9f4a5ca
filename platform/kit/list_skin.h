#pragma once

// The looks of an IconboxEx: the background, the cell fills, the scroll bar and its arrows.

#include "platform/gfx/color.h"
#include "platform/kit/state_skin.h"

namespace kit {

struct ListSkin {
    // Normal and disabled pictures, stretched over the whole list.
    StateSkin background;
    // Fills of a cell under the mouse, of a pressed cell, and of a selected cell (alone and
    // under the mouse).
    gfx::Argb hot_cell = 0;
    gfx::Argb pressed_cell = 0;
    gfx::Argb selected_cell = 0;
    gfx::Argb selected_hot_cell = 0;
    // The bar's normal picture is the track, its hot picture the thumb.
    StateSkin scroll_bar;
    StateSkin up_arrow;
    StateSkin down_arrow;
};

} // namespace kit
