#pragma once

// The elements an IconboxEx item is made of: rectangles of the item's cell, defined once for the
// whole list, each with a type, a word-wrap flag and an alignment code.

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/kit/state_skin.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kit {

enum class ElementType : int {
    text = 0,
    button = 2,
    // A frame in the look of the element's state, then the value's bitmap inside it.
    framed_picture = 5,
};

struct ElementDefinition {
    ElementType type = ElementType::text;
    gfx::Rect rect; // relative to the cell's top-left corner
    bool word_wrap = false;
    int alignment = 0; // gfx::TextLayout's code
    // Left out: the kit's defaults.
    std::optional<gfx::Font> font;
    std::optional<gfx::ColorRef> text_color;
    std::shared_ptr<const StateSkin> skin;
    // The value every item's element starts with.
    std::int32_t value = 0;
};

} // namespace kit
