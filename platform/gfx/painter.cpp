#include "platform/gfx/painter.h"

#include "platform/gfx/nine_grid.h"
#include "platform/gfx/text_renderer.h"

#include <cairo.h>
#include <cassert>
#include <vector>

namespace gfx {

namespace {

// A cairo surface over pixels we own; cairo never writes to a source, so a const bitmap may be
// wrapped for reading.
cairo_surface_t* wrap_pixels(const std::uint32_t* first, Size size, int stride) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(first));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, size.width, size.height,
                                               stride);
}

void set_source_argb(cairo_t* cr, Argb color) {
    cairo_set_source_rgba(cr, red_of(color) / 255.0, green_of(color) / 255.0,
                          blue_of(color) / 255.0, alpha_of(color) / 255.0);
}

bool within(const Rect& part, Size size) {
    return part.x >= 0 && part.y >= 0 && part.width > 0 && part.height > 0 &&
           part.right() <= size.width && part.bottom() <= size.height;
}

} // namespace

struct Painter::Impl {
    struct State {
        Rect clip; // in target pixels
        Point origin;
    };

    Bitmap& target;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::vector<State> saved;
    State state;

    explicit Impl(Bitmap& bitmap)
        : target(bitmap), surface(wrap_pixels(bitmap.data(), bitmap.size(), bitmap.stride())),
          cr(cairo_create(surface)), state{Rect{0, 0, bitmap.width(), bitmap.height()}, {}} {}

    ~Impl() {
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }

    // Clips the next drawing to `rect` too (current coordinates); the caller saves and restores.
    void clip_to(const Rect& rect) {
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(cr);
    }
};

Painter::Painter(Bitmap& target) : m_impl(std::make_unique<Impl>(target)) {}

Painter::~Painter() = default;

Bitmap& Painter::target() {
    return m_impl->target;
}

void Painter::save() {
    m_impl->saved.push_back(m_impl->state);
    cairo_save(m_impl->cr);
}

void Painter::restore() {
    assert(!m_impl->saved.empty() && "restore without save");
    m_impl->state = m_impl->saved.back();
    m_impl->saved.pop_back();
    cairo_restore(m_impl->cr);
}

void Painter::translate(int dx, int dy) {
    m_impl->state.origin.x += dx;
    m_impl->state.origin.y += dy;
    cairo_translate(m_impl->cr, dx, dy);
}

void Painter::add_clip_rect(const Rect& rect) {
    auto& state = m_impl->state;
    Rect in_target = rect.translated(state.origin.x, state.origin.y);
    state.clip = state.clip.intersected(in_target);
    m_impl->clip_to(rect);
}

Rect Painter::clip_rect() const {
    const auto& state = m_impl->state;
    return state.clip.translated(-state.origin.x, -state.origin.y);
}

void Painter::fill_rect(const Rect& rect, Argb color) {
    if (rect.is_empty())
        return;
    cairo_t* cr = m_impl->cr;
    set_source_argb(cr, color);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
}

void Painter::fill_rect_colorref(const Rect& rect, ColorRef color) {
    fill_rect(rect, argb_from_colorref(color));
}

void Painter::draw_rect_outline(const Rect& rect, Argb color) {
    if (rect.is_empty())
        return;
    // Four disjoint strips, so a translucent colour is not laid twice on the corners.
    fill_rect({rect.x, rect.y, rect.width, 1}, color);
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
    if (dest.is_empty() || !within(source_rect, source.size()) || opacity == 0)
        return;
    // The part is wrapped as a surface of its own (same stride), so padding at its edges
    // repeats its own border pixels and never bleeds in the neighbouring parts.
    cairo_surface_t* part = wrap_pixels(source.scanline(source_rect.y) + source_rect.x,
                                        {source_rect.width, source_rect.height}, source.stride());
    cairo_t* cr = m_impl->cr;
    cairo_save(cr);
    m_impl->clip_to(dest);
    cairo_translate(cr, dest.x, dest.y);
    cairo_scale(cr, double(dest.width) / source_rect.width,
                double(dest.height) / source_rect.height);
    cairo_set_source_surface(cr, part, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (opacity == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, opacity / 255.0);
    cairo_restore(cr);
    cairo_surface_destroy(part);
}

void Painter::draw_nine_grid(const Bitmap& source, const Rect& dest, const Margins& margins,
                             std::uint8_t opacity) {
    for (const auto& cell : nine_grid_cells(source.size(), dest, margins))
        draw_bitmap_part(source, cell.source, cell.dest, opacity);
}

void Painter::draw_text(const Rect& rect, std::string_view cp936_text, const Font& font, Argb color,
                        TextLayout layout) {
    if (rect.is_empty() || cp936_text.empty())
        return;
    cairo_t* cr = m_impl->cr;
    cairo_save(cr);
    m_impl->clip_to(rect);
    set_source_argb(cr, color);
    render_text(cr, rect, cp936_text, font, layout);
    cairo_restore(cr);
}

} // namespace gfx
