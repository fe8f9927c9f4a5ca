/*
 * Chooses a state's own picture, or the normal one when the state has none, and draws it as a
 * nine-grid with the skin's margins; nothing is drawn without a picture or into an empty
 * rectangle.
 */
#include "platform/kit/state_skin.h"

namespace kit {

const gfx::Bitmap* StateSkin::picture(ControlState state) const {
    if (auto& own = pictures[std::size_t(state)])
        return own.get();
    return pictures[std::size_t(ControlState::normal)].get();
}

void draw_state_skin(gfx::Painter& painter, const StateSkin& skin, ControlState state,
                     const gfx::Rect& dest, std::uint8_t opacity) {
    if (const gfx::Bitmap* picture = skin.picture(state); picture && !dest.is_empty())
        painter.draw_nine_grid(*picture, dest, skin.margins, opacity);
}

} // namespace kit
