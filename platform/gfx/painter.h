#pragma once

// The painter draws into one bitmap. It keeps a state stack of clip rectangle and translation;
// every control paints through a painter already translated to its own origin and clipped to
// its rectangle, and a PainterStateSaver puts the state back when it goes out of scope.
// Coordinates are whole pixels of the target bitmap before translation. Everything but the
// glyphs of text is drawn by our own integer code, so both systems give the same pixels; glyphs
// come from the system's font engine.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"

#include <memory>
#include <string_view>

namespace gfx {

// Alignment code a from 0 to 8: horizontal a / 3 (0 left, 1 centre, 2 right), vertical a % 3
// (0 top, 1 middle, 2 bottom).
struct TextLayout {
    int alignment = 0;
    bool word_wrap = false;
    friend bool operator==(const TextLayout&, const TextLayout&) = default;
};

class Painter {
public:
    explicit Painter(Bitmap& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Bitmap& target();

    void save();
    void restore();
    void translate(int dx, int dy);
    // Intersects the clip with `rect` (in current coordinates).
    void add_clip_rect(const Rect& rect);
    // The current clip in current coordinates.
    Rect clip_rect() const;

    // Source-over fills; the COLORREF form maps 0xFF000000 to the button-face colour.
    void fill_rect(const Rect& rect, Argb color);
    void fill_rect_colorref(const Rect& rect, ColorRef color);
    // A 1-pixel outline on the rect's outermost pixels.
    void draw_rect_outline(const Rect& rect, Argb color);
    // The whole source stretched into `dest` (aspect not kept), with smooth filtering.
    void draw_bitmap(const Bitmap& source, const Rect& dest, std::uint8_t opacity = 255);
    // A part of the source stretched into `dest`.
    void draw_bitmap_part(const Bitmap& source, const Rect& source_rect, const Rect& dest,
                          std::uint8_t opacity = 255);
    // The source stretched as a nine-grid: corners unscaled, edges along one axis, middle both.
    void draw_nine_grid(const Bitmap& source, const Rect& dest, const Margins& margins,
                        std::uint8_t opacity = 255);
    // A code page 936 text inside `rect`, clipped to it, with no prefix-character processing.
    // A text longer than the rect shows its beginning (see text_renderer.h).
    void draw_text(const Rect& rect, std::string_view cp936_text, const Font& font, Argb color,
                   TextLayout layout);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class PainterStateSaver {
public:
    explicit PainterStateSaver(Painter& painter) : m_painter(painter) { m_painter.save(); }
    ~PainterStateSaver() { m_painter.restore(); }
    PainterStateSaver(const PainterStateSaver&) = delete;
    PainterStateSaver& operator=(const PainterStateSaver&) = delete;

private:
    Painter& m_painter;
};

} // namespace gfx
