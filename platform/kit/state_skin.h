#pragma once

// Skin drawing, kept apart from the controls' logic: a control decides its state and hands it
// here, and the one function below draws the skin's picture for that state as a nine-grid.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/painter.h"
#include "platform/kit/kit_skin_value.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kit {

// A control's state is the state its skin has a slot for.
using ControlState = SkinState;

// One picture per state; a state without a picture is drawn with the normal one.
struct StateSkin {
    std::array<std::shared_ptr<const gfx::Bitmap>, 4> pictures;
    gfx::Margins margins;

    const gfx::Bitmap* picture(ControlState state) const;
};

void draw_state_skin(gfx::Painter& painter, const StateSkin& skin, ControlState state,
                     const gfx::Rect& dest, std::uint8_t opacity = 255);

} // namespace kit
