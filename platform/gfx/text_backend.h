#pragma once

// The seam between the painter's text and the system's font engine: pango on Linux, GDI on
// Windows. A backend lays a code page 936 text out and renders its coverage; where the text goes
// and how much of it is laid out is decided above it, the same on every system. Backends are not
// thread-safe: the text renderer calls them under one lock.

#include "platform/gfx/coverage_mask.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"

#include <memory>
#include <optional>
#include <string_view>

namespace gfx {

// A text laid out by the font engine, ready to be drawn any number of times.
class TextShape {
public:
    virtual ~TextShape() = default;
    // The laid-out block's size in pixels.
    virtual Size size() const = 0;
    // Renders the block with its top-left corner at `origin` (mask pixels) into the mask.
    virtual void draw(CoverageMask& mask, Point origin) const = 0;
};

// Horizontal alignment 0 (left), 1 (centre) or 2 (right) places each line inside `wrap_width`
// when the text wraps; without it the text stays on one line.
std::unique_ptr<TextShape> shape_text(std::string_view cp936_text, const Font& font,
                                      int horizontal_alignment, std::optional<int> wrap_width);

} // namespace gfx
