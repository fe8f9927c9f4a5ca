#pragma once

// Event numbers of the EX_UI kit's controls. The list's events carry the item number (from 1)
// and then the element number under the pointer.

namespace kit {

enum class ButtonExEvent : int {
    clicked = 0,
};

enum class IconboxExEvent : int {
    item_released = 1,
    item_double_clicked = 3,
    hot_item_changed = 8,
};

} // namespace kit
