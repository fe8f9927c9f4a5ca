#pragma once

// The painter's text stage: lays a code page 936 text out with pango in one rectangle and draws
// it on a cairo context whose source colour and clip the painter has already set. Internal to
// the painter.

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/painter.h"

#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace gfx {

// The fontconfig family list that stands for a face name: the Song face of the forms maps to a
// Song-style face, the empty face to the interface font, and every list ends in a CJK fallback.
std::string font_families(const Font& font);

void render_text(cairo_t* cr, const Rect& rect, std::string_view cp936_text, const Font& font,
                 TextLayout layout);

} // namespace gfx
