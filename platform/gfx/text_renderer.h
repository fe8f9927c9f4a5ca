#pragma once

// The painter's text stage: lays a code page 936 text out in its rectangle through the system's
// font engine and renders the coverage of the part that shows. A text longer than its rectangle
// shows its beginning: along the direction it runs in (down when it wraps, across when it does
// not) it starts at the rectangle's start whatever its alignment, so only the part that can show
// is laid out, however long the text is. Laid-out texts are kept while their text, font,
// rectangle and layout stay the same. Internal to the painter; safe to call from any thread.

#include "platform/gfx/coverage_mask.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/painter.h"

#include <string_view>

namespace gfx {

// The coverage of the text laid out in `box`, for the pixels of `visible` (a part of the box in
// the same coordinates).
CoverageMask render_text(const Rect& box, const Rect& visible, std::string_view cp936_text,
                         const Font& font, TextLayout layout);

} // namespace gfx
