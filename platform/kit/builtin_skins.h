#pragma once

// The kit's own skins, drawn from their descriptions the first time they are needed: the window
// skin (100), the button skin (101), and the default looks of an icon list. Shared and
// immutable afterwards, so any thread may draw with them.

#include "platform/kit/list_skin.h"
#include "platform/kit/state_skin.h"

#include <memory>

namespace kit {

// 188 x 164, opaque: a blue band over the top 30 rows, a white body, a blue 1-pixel border;
// nine-grid margins 3, 32, 3, 3.
std::shared_ptr<const StateSkin> builtin_window_skin();
// Four translucent 45 x 25 pictures (normal, hot, pressed, disabled); margins 5.
std::shared_ptr<const StateSkin> builtin_button_skin();
// The button skin's normal and disabled pictures as background, the cell fills, a 10 x 34 bar
// and 10 x 9 arrows.
std::shared_ptr<const ListSkin> builtin_list_skin();

} // namespace kit
