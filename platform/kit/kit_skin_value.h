#pragma once

// A skin as the kit's controls store it: eight groups of four state slots, each slot holding a
// PNG picture or a fill colour (or nothing), the nine-grid margins of each group, and an
// identification block of five texts that nothing draws.

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

enum class SkinState { normal = 0, hot = 1, pressed = 2, disabled = 3 };

// The groups of an icon list's skin.
enum class IconboxSkinGroup {
    list_background = 0,
    item = 1,          // a cell under the mouse (hot) or pressed
    selected_item = 2, // a selected cell (normal), and while the mouse is over it (hot)
    scroll_bar = 3,    // the bar, normal and hot
    scroll_up = 4,     // normal, hot and pressed
    scroll_down = 5,
    unused_6 = 6,
    unused_7 = 7,
};

struct SkinSlot {
    std::vector<std::uint8_t> png; // empty when the slot has no picture
    std::optional<gfx::Argb> fill;
};

struct SkinGroup {
    std::array<SkinSlot, 4> slots;
    gfx::Margins margins;

    const SkinSlot& slot(SkinState state) const { return slots[std::size_t(state)]; }
    SkinSlot& slot(SkinState state) { return slots[std::size_t(state)]; }
};

struct KitSkinValue {
    static constexpr std::size_t group_count = 8;

    std::array<SkinGroup, group_count> groups;
    // Category, skin name, author, an empty text and an identifier.
    std::array<std::string, 5> identification;

    const SkinGroup& group(IconboxSkinGroup which) const { return groups[std::size_t(which)]; }
    SkinGroup& group(IconboxSkinGroup which) { return groups[std::size_t(which)]; }
};

} // namespace kit
