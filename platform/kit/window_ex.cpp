/*
 * Paints the whole window's frame: a state skin drawn over the window, two outline colours, and an
 * optional icon and title. It also turns left presses on the frame into resize or move requests
 * and pointer movement into sizing cursors. Property reads and writes map WindowExProperty numbers
 * onto fields, and any write it handles invalidates the window. child_clip_rect tells the window's
 * other controls where they may draw, keeping them off the frame lines and, unless
 * units_over_title is set, off the title bar.
 */
#include "platform/kit/window_ex.h"

#include "platform/gfx/picture_decoder.h"
#include "platform/kit/properties.h"
#include "platform/kit/skins.h"


namespace kit {

namespace {

using runtime::PropertyValue;

// The 32-pixel top margin keeps the skin's title band from being stretched along with the body.
constexpr gfx::Margins window_skin_margins{3, 32, 3, 3};
constexpr gfx::Rect icon_rect{7, 5, 20, 20};
constexpr int title_left_with_icon = 33;
constexpr int title_left_alone = 8;
constexpr gfx::TextLayout title_layout{1, false};

// The index number is cast as it stands; numbers outside the enum fall to the default cases.
WindowExProperty property_of(runtime::PropertyIndex index) {
    return static_cast<WindowExProperty>(index.number());
}

// A value that is not a blob, an empty blob, or bytes that do not decode all leave no icon.
std::optional<gfx::Bitmap> decode_icon(const PropertyValue& value) {
    auto* blob = std::get_if<runtime::Blob>(&value);
    if (!blob || blob->empty())
        return std::nullopt;
    return gfx::decode_picture(*blob->bytes);
}

// Opposite edges share a cursor. The arrow after the switch covers any value outside the listed
// edges.
display::Cursor sizing_cursor(display::ResizeEdge edge) {
    using display::ResizeEdge;
    switch (edge) {
    case ResizeEdge::left:
    case ResizeEdge::right:
        return display::Cursor::size_we;
    case ResizeEdge::top:
    case ResizeEdge::bottom:
        return display::Cursor::size_ns;
    case ResizeEdge::top_left:
    case ResizeEdge::bottom_right:
        return display::Cursor::size_nwse;
    case ResizeEdge::top_right:
    case ResizeEdge::bottom_left:
        return display::Cursor::size_nesw;
    }
    return display::Cursor::arrow;
}

// Corners are tested first, so a point in two bands gets the diagonal. For example, in 791 x 544
// with band 3, (790, 2) is both top and right, which gives top_right.
std::optional<display::ResizeEdge> edge_at(gfx::Point p, gfx::Size size, int band) {
    using display::ResizeEdge;
    bool left = p.x < band;
    bool right = p.x >= size.width - band;
    bool top = p.y < band;
    bool bottom = p.y >= size.height - band;
    if (top && left)
        return ResizeEdge::top_left;
    if (top && right)
        return ResizeEdge::top_right;
    if (bottom && left)
        return ResizeEdge::bottom_left;
    if (bottom && right)
        return ResizeEdge::bottom_right;
    if (left)
        return ResizeEdge::left;
    if (right)
        return ResizeEdge::right;
    if (top)
        return ResizeEdge::top;
    if (bottom)
        return ResizeEdge::bottom;
    return std::nullopt;
}

} // namespace

// Starts with the built-in window skin. m_skin_value keeps the built-in's number, so reading
// frame_skin gives it back.
WindowEx::WindowEx(const runtime::ControlDecl& declaration)
    : Control(declaration), m_skin(state_skin_of({}, BuiltinSkin::window)),
      m_skin_value(std::int32_t(BuiltinSkin::window)), m_title("EX_UI") {}

// Integer and flag fields are read back as int32. Indices not handled here go to Control.
PropertyValue WindowEx::read_own_property(runtime::PropertyIndex index) const {
    switch (property_of(index)) {
    case WindowExProperty::frame_outer_color:
        return std::int32_t(m_outer_color);
    case WindowExProperty::frame_inner_color:
        return std::int32_t(m_inner_color);
    case WindowExProperty::frame_skin:
        return m_skin_value;
    case WindowExProperty::frame_show_icon:
        return std::int32_t(m_show_icon);
    case WindowExProperty::frame_show_title:
        return std::int32_t(m_show_title);
    case WindowExProperty::frame_resizable:
        return std::int32_t(m_resizable);
    case WindowExProperty::frame_drag_mode:
        return std::int32_t(m_drag_mode);
    case WindowExProperty::frame_units_over_title:
        return std::int32_t(m_units_over_title);
    case WindowExProperty::frame_title_font:
        return m_title_font;
    case WindowExProperty::frame_title_color:
        return std::int32_t(m_title_color);
    case WindowExProperty::frame_visible:
        return std::int32_t(m_frame_visible);
    case WindowExProperty::frame_icon:
        return m_icon_value;
    case WindowExProperty::frame_title:
        return m_title;
    default:
        return Control::read_own_property(index);
    }
}

void WindowEx::write_own_property(runtime::PropertyIndex index, const PropertyValue& value) {
    // Both conversions are made once for every property, even those that use neither.
    auto as_int = runtime::int_of(value);
    auto as_bool = runtime::bool_of(value);
    switch (property_of(index)) {
    case WindowExProperty::frame_outer_color:
        m_outer_color = gfx::Argb(as_int);
        break;
    case WindowExProperty::frame_inner_color:
        m_inner_color = gfx::Argb(as_int);
        break;
    case WindowExProperty::frame_skin:
        // The raw value is kept for reads, and the skin is rebuilt from it.
        m_skin_value = value;
        m_skin = state_skin_of(value, BuiltinSkin::window);
        break;
    case WindowExProperty::frame_show_icon:
        m_show_icon = as_bool;
        break;
    case WindowExProperty::frame_show_title:
        m_show_title = as_bool;
        break;
    case WindowExProperty::frame_resizable:
        m_resizable = as_bool;
        break;
    case WindowExProperty::frame_drag_mode:
        m_drag_mode = as_int;
        break;
    case WindowExProperty::frame_units_over_title:
        m_units_over_title = as_bool;
        break;
    case WindowExProperty::frame_title_font:
        // A value that is not a font leaves the font as it was, though the window is still
        // invalidated.
        if (auto* font = std::get_if<gfx::Font>(&value))
            m_title_font = *font;
        break;
    case WindowExProperty::frame_title_color:
        m_title_color = gfx::ColorRef(as_int);
        break;
    case WindowExProperty::frame_visible:
        m_frame_visible = as_bool;
        break;
    case WindowExProperty::frame_icon:
        m_icon_value = value;
        m_icon = decode_icon(value);
        break;
    case WindowExProperty::frame_title:
        m_title = runtime::text_of(value);
        break;
    default:
        // The base class handles the property, and the return skips the invalidation below.
        Control::write_own_property(index, value);
        return;
    }
    // Each handled write repaints the whole window, since the frame spans all of it.
    invalidate_window();
}

std::optional<gfx::Rect> WindowEx::child_clip_rect() const {
    gfx::Size size = window_size();
    // With units over the title, the clip is inset by inner_margin on all sides, so children may
    // draw on the band. Otherwise it starts below the title bar.
    int top = m_units_over_title ? inner_margin : title_bar_height;
    return gfx::Rect{inner_margin, top, size.width - 2 * inner_margin,
                     size.height - inner_margin - top};
}

void WindowEx::paint(gfx::Painter& painter) {
    gfx::Size size = window_size();
    gfx::Rect whole{0, 0, size.width, size.height};
    // The skin is copied, so forcing the window margins leaves the shared skin unchanged. The
    // outlines are drawn after it so they blend over the skin, the outer line on the edge pixels
    // and the inner line one pixel in.
    StateSkin skin = *m_skin;
    skin.margins = window_skin_margins;
    draw_state_skin(painter, skin, ControlState::normal, whole);
    painter.draw_rect_outline(whole, m_outer_color);
    painter.draw_rect_outline(whole.shrunk(1), m_inner_color);
    paint_title(painter, size.width);
}

void WindowEx::paint_title(gfx::Painter& painter, int width) {
    // The icon is drawn only when it is both enabled and decoded; otherwise the title keeps the
    // narrower left margin.
    bool icon = m_show_icon && m_icon;
    if (icon)
        painter.draw_bitmap(*m_icon, icon_rect);
    if (!m_show_title)
        return;
    int left = icon ? title_left_with_icon : title_left_alone;
    // The title leaves 8 pixels on the right and takes the full height of the title bar.
    gfx::Rect text_rect{left, 0, width - left - title_left_alone, title_bar_height};
    painter.draw_text(text_rect, m_title, m_title_font, gfx::argb_from_colorref(m_title_color),
                      title_layout);
}

FrameHit WindowEx::hit_test(gfx::Point p) const {
    // Edges are tried before the title bar, so the top band of the title bar resizes. A window
    // that is not resizable has no edges.
    if (m_resizable) {
        if (auto edge = edge_at(p, window_size(), sizing_band))
            return {FrameZone::edge, *edge};
    }
    // Only drag mode 1 makes the title bar move the window.
    if (m_drag_mode == 1 && p.y >= 0 && p.y < title_bar_height)
        return {FrameZone::title_bar, {}};
    // An empty hit has no zone, and presses there are ignored.
    return {};
}

void WindowEx::mouse_pressed(const runtime::ControlMouseEvent& event) {
    // Only the left button resizes or moves.
    if (event.button != display::MouseButton::left)
        return;
    FrameHit hit = hit_test(event.window_position);
    if (hit.zone == FrameZone::edge)
        begin_window_resize(hit.edge, event.screen_position);
    else if (hit.zone == FrameZone::title_bar)
        begin_window_move(event.screen_position);
}

void WindowEx::mouse_moved(const runtime::ControlMouseEvent& event) {
    FrameHit hit = hit_test(event.window_position);
    // Any point off the edges, title bar included, gets the arrow.
    set_cursor(hit.zone == FrameZone::edge ? sizing_cursor(hit.edge) : display::Cursor::arrow);
}

void WindowEx::mouse_left() {
    // The cursor goes back to the arrow when the pointer leaves.
    set_cursor(display::Cursor::arrow);
}

} // namespace kit
