/*
 * Keeps the current clip and origin in a private Impl, with a vector of saved copies for save and
 * restore. Each drawing call moves its rectangle by the origin into target pixels, cuts it to the
 * clip, and hands only the visible part to the shared row routines or to blit_scaled. Colours are
 * premultiplied once per call, before any rows are written.
 */
#include "platform/gfx/painter.h"

#include "platform/gfx/compositing.h"
#include "platform/gfx/nine_grid.h"
#include "platform/gfx/scaled_blit.h"
#include "platform/gfx/text_renderer.h"

#include <cassert>
#include <vector>

namespace gfx {

namespace {

bool within(const Rect& part, Size size) {
    return part.x >= 0 && part.y >= 0 && part.width > 0 && part.height > 0 &&
           part.right() <= size.width && part.bottom() <= size.height;
}

} // namespace

struct Painter::Impl {
    struct State {
        Rect clip; // in target pixels, inside the target
        Point origin;
    };

    Bitmap& target;
    std::vector<State> saved;
    State state;

    // The first clip is the whole bitmap and later clips only intersect it, so the clip never
    // leaves the bitmap and fill_rect needs no bounds test of its own.
    explicit Impl(Bitmap& bitmap)
        : target(bitmap), state{Rect{0, 0, bitmap.width(), bitmap.height()}, {}} {}

    Rect in_target(const Rect& rect) const {
        return rect.translated(state.origin.x, state.origin.y);
    }
};

Painter::Painter(Bitmap& target) : m_impl(std::make_unique<Impl>(target)) {}

Painter::~Painter() = default;

Bitmap& Painter::target() {
    return m_impl->target;
}

void Painter::save() {
    m_impl->saved.push_back(m_impl->state);
}

void Painter::restore() {
    // Each restore must match an earlier save; PainterStateSaver keeps the pairing by scope.
    assert(!m_impl->saved.empty() && "restore without save");
    m_impl->state = m_impl->saved.back();
    m_impl->saved.pop_back();
}

void Painter::translate(int dx, int dy) {
    m_impl->state.origin.x += dx;
    m_impl->state.origin.y += dy;
}

void Painter::add_clip_rect(const Rect& rect) {
    // The rect is moved into target pixels before the intersection, so the stored clip stays put
    // when the origin changes later.
    m_impl->state.clip = m_impl->state.clip.intersected(m_impl->in_target(rect));
}

Rect Painter::clip_rect() const {
    const auto& state = m_impl->state;
    // This converts back to current coordinates: after translate(10, 5), a clip stored at (10, 5)
    // reads as (0, 0).
    return state.clip.translated(-state.origin.x, -state.origin.y);
}

void Painter::fill_rect(const Rect& rect, Argb color) {
    Rect visible = m_impl->in_target(rect).intersected(m_impl->state.clip);
    if (visible.is_empty())
        return;
    std::uint32_t premultiplied = premultiply(color);
    for (int y = visible.y; y < visible.bottom(); ++y)
        fill_row(m_impl->target.scanline(y) + visible.x, premultiplied, visible.width);
}

void Painter::fill_rect_colorref(const Rect& rect, ColorRef color) {
    fill_rect(rect, argb_from_colorref(color));
}

void Painter::draw_rect_outline(const Rect& rect, Argb color) {
    if (rect.is_empty())
        return;
    // Four disjoint strips, so a translucent colour is not laid twice on the corners.
    fill_rect({rect.x, rect.y, rect.width, 1}, color);
    // A one-pixel-high rect would put its bottom strip on its top one and fill that row twice.
    if (rect.height > 1)
        fill_rect({rect.x, rect.bottom() - 1, rect.width, 1}, color);
    fill_rect({rect.x, rect.y + 1, 1, rect.height - 2}, color);
    if (rect.width > 1)
        fill_rect({rect.right() - 1, rect.y + 1, 1, rect.height - 2}, color);
}

void Painter::draw_bitmap(const Bitmap& source, const Rect& dest, std::uint8_t opacity) {
    draw_bitmap_part(source, {0, 0, source.width(), source.height()}, dest, opacity);
}

void Painter::draw_bitmap_part(const Bitmap& source, const Rect& source_rect, const Rect& dest,
                               std::uint8_t opacity) {
    // A source part that is empty or reaches past the source draws nothing; it is not clamped.
    if (dest.is_empty() || !within(source_rect, source.size()))
        return;
    blit_scaled(m_impl->target, m_impl->state.clip, source, source_rect, m_impl->in_target(dest),
                opacity);
}

void Painter::draw_nine_grid(const Bitmap& source, const Rect& dest, const Margins& margins,
                             std::uint8_t opacity) {
    // Cell destinations are in current coordinates; draw_bitmap_part translates and clips each
    // one.
    for (const auto& cell : nine_grid_cells(source.size(), dest, margins))
        draw_bitmap_part(source, cell.source, cell.dest, opacity);
}

void Painter::draw_text(const Rect& rect, std::string_view cp936_text, const Font& font, Argb color,
                        TextLayout layout) {
    Rect box = m_impl->in_target(rect);
    Rect visible = box.intersected(m_impl->state.clip);
    if (visible.is_empty() || cp936_text.empty() || alpha_of(color) == 0)
        return;
    // The whole box goes to the renderer for layout and the visible part limits the mask, whose
    // row 0 lines up with scanline visible.y.
    CoverageMask mask = render_text(box, visible, cp936_text, font, layout);
    std::uint32_t premultiplied = premultiply(color);
    for (int y = 0; y < visible.height; ++y)
        fill_row_through(m_impl->target.scanline(visible.y + y) + visible.x, premultiplied,
                         mask.row(y), visible.width);
}

} // namespace gfx
