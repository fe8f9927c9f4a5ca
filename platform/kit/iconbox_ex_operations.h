#pragma once

// The IconboxEx list commands. Any thread may call them: each is one atomic step under the
// runtime's lock, with no round trip to the user-interface thread, so a worker can fill a list
// of thousands of items while its window is hidden. Item and element numbers count from 1.
// An argument left out (std::nullopt) takes the kit's default. A list that is not loaded, or is
// not an IconboxEx, makes every command fail without effect.

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/kit/control_ref.h"
#include "platform/kit/list_element.h"
#include "platform/runtime/value.h"
#include "platform/text/shared_text.h"
#include "platform/text/text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kit {

// Inserts the definition of element number `position` for every item (a position beyond the
// last element appends). Every item's new element starts visible, with an empty text and the
// definition's value.
bool exui_charuyuansu_IconboxEx(ControlRef list, int position, ElementType type, int left, int top,
                                int width, int height, bool word_wrap, int alignment,
                                std::optional<gfx::Font> font = std::nullopt,
                                std::optional<gfx::ColorRef> text_color = std::nullopt,
                                std::optional<runtime::PropertyValue> skin = std::nullopt,
                                std::optional<std::int32_t> value = std::nullopt);

// Inserts `count` items (1 when left out) before item `position` (at the end when left out or
// beyond the last item), each with the item value `value`. Returns the number of the first
// inserted item, or 0 when nothing was inserted.
int exui_charuxiangmu_IconboxEx(ControlRef list, std::optional<int> position = std::nullopt,
                                std::optional<std::int32_t> value = std::nullopt,
                                std::optional<bool> no_redraw = std::nullopt,
                                std::optional<int> count = std::nullopt);

// Stores a copy of `text` for the item's element.
bool exui_zhiwenben_IconboxEx(ControlRef list, int item, int element, std::string_view text,
                              std::optional<bool> no_redraw = std::nullopt);
// Stores `text` itself, sharing its bytes with whoever else holds it; it holds no zero byte.
bool exui_zhiwenben_IconboxEx(ControlRef list, int item, int element, text::SharedText text,
                              std::optional<bool> no_redraw = std::nullopt);

// Stores the element's value; a picture element draws the image group's bitmap whose
// BitmapHandle value it is (-1, or a value no group gave out: the frame alone).
bool exui_zhishuzhi_IconboxEx(ControlRef list, int item, int element, std::int32_t value,
                              std::optional<bool> no_redraw = std::nullopt);

// Shows or hides one element of one item; a hidden element is neither drawn nor hit.
bool exui_zhiyuansukeshi_IconboxEx(ControlRef list, int item, int element, bool visible,
                                   std::optional<bool> no_redraw = std::nullopt);

// Lays the whole list out again and repaints it.
bool exui_shuaxin_IconboxEx(ControlRef list);

// A copy of the item's element text; the empty text when there is no such item or element.
text::Text exui_quwenben_IconboxEx(ControlRef list, int item, int element);

} // namespace kit
