#pragma once

// The pictures the two forms carry: the kit's built-in window and button skins, the list's
// skin, the frame's own button skins, the program's icon and the loading animation. Each is
// the bytes of an ordinary PNG, icon or GIF file, drawn at build time and held in the program.

#include "platform/gfx/geometry.h"
#include "platform/kit/kit_skin_value.h"

#include <array>
#include <cstdint>
#include <span>

namespace forms::pictures {

using Bytes = std::span<const std::uint8_t>;

// Built-in window skin 100: 188 x 164, drawn as a nine-grid with these margins.
Bytes default_window_skin();
inline constexpr gfx::Margins default_window_skin_margins{3, 32, 3, 3};

// Built-in button skin 101: one 45 x 25 picture per state, drawn with these margins.
Bytes default_button_skin(kit::SkinState state);
inline constexpr gfx::Margins default_button_skin_margins{5, 5, 5, 5};

// The icon list's skin as the main window's form stores it.
const kit::KitSkinValue& video_list_skin();

// The frame's own minimise, maximise and restore, and close buttons, four states each, 30 x 30.
std::array<Bytes, 12> control_button_skins();

// A 32 x 32 icon, 8 bits per pixel.
Bytes app_icon();

// The loading window's 400 x 300 animation.
Bytes progress_gif();

} // namespace forms::pictures
