/*
 * Maps GDK values to the display layer's types: rectangles, window states, modifier masks, mouse
 * buttons, resize edges and cursor names. Each switch has a fallback for values it does not list.
 * region_of turns shape_rows' per-row spans into a cairo region that the caller owns.
 */
#include "platform/display/gtk/gdk_conversions.h"

#include "platform/display/shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace display {

gfx::Rect rect_of(const GdkRectangle& r) {
    return {r.x, r.y, r.width, r.height};
}

// Iconified is tested first, so a window that is both minimised and maximised reports minimized.
// Fullscreen counts as maximized.
WindowState state_of(GdkWindowState state) {
    if (state & GDK_WINDOW_STATE_ICONIFIED)
        return WindowState::minimized;
    if (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN))
        return WindowState::maximized;
    return WindowState::normal;
}

// The fields are filled in aggregate order: control, shift, then MOD1.
Modifiers modifiers_of(guint state) {
    return {(state & GDK_CONTROL_MASK) != 0, (state & GDK_SHIFT_MASK) != 0,
            (state & GDK_MOD1_MASK) != 0};
}

// Any other button number, for example 8, gives nullopt.
std::optional<MouseButton> button_of(guint button) {
    switch (button) {
    case GDK_BUTTON_PRIMARY:
        return MouseButton::left;
    case GDK_BUTTON_MIDDLE:
        return MouseButton::middle;
    case GDK_BUTTON_SECONDARY:
        return MouseButton::right;
    default:
        return std::nullopt;
    }
}

GdkWindowEdge edge_of(ResizeEdge edge) {
    switch (edge) {
    case ResizeEdge::left:
        return GDK_WINDOW_EDGE_WEST;
    case ResizeEdge::right:
        return GDK_WINDOW_EDGE_EAST;
    case ResizeEdge::top:
        return GDK_WINDOW_EDGE_NORTH;
    case ResizeEdge::bottom:
        return GDK_WINDOW_EDGE_SOUTH;
    case ResizeEdge::top_left:
        return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeEdge::top_right:
        return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeEdge::bottom_left:
        return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeEdge::bottom_right:
        return GDK_WINDOW_EDGE_SOUTH_EAST;
    }
    // Reached only with a value outside the enumeration.
    return GDK_WINDOW_EDGE_SOUTH_EAST;
}

// These are CSS cursor names, which GDK looks up by name.
const char* cursor_name(Cursor cursor) {
    switch (cursor) {
    case Cursor::arrow:
        return "default";
    case Cursor::size_we:
        return "ew-resize";
    case Cursor::size_ns:
        return "ns-resize";
    case Cursor::size_nwse:
        return "nwse-resize";
    case Cursor::size_nesw:
        return "nesw-resize";
    case Cursor::size_all:
        return "move";
    case Cursor::hand:
        return "pointer";
    case Cursor::ibeam:
        return "text";
    case Cursor::wait:
        return "wait";
    }
    return "default";
}

// Each side is clamped to at least 1, so 0×300 becomes 1×300.
gfx::Size drawable_size(gfx::Size size) {
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

// One rectangle per run of rows that share a span.
cairo_region_t* region_of(WindowShape shape, gfx::Size size) {
    // Runs of equal rows merge. If rows 0..2 span 4..396 and row 3 spans 2..398, the region gets
    // {4,0,392,3} and then {2,3,396,1}.
    cairo_region_t* region = cairo_region_create();
    std::vector<RowSpan> rows = shape_rows(shape, size);
    std::size_t top = 0;
    while (top < rows.size()) {
        std::size_t bottom = top + 1;
        while (bottom < rows.size() && rows[bottom] == rows[top])
            ++bottom;
        cairo_rectangle_int_t run{rows[top].begin, int(top), rows[top].end - rows[top].begin,
                                  int(bottom - top)};
        // A run whose span is empty or inverted is left out, but `top` still moves past it.
        if (run.width > 0)
            cairo_region_union_rectangle(region, &run);
        top = bottom;
    }
    return region;
}

MouseEvent mouse_event(MouseAction action, MouseButton button, double x, double y, double x_root,
                       double y_root, guint state) {
    MouseEvent event;
    event.action = action;
    event.button = button;
    // Floor rather than truncation maps -0.5 to -1, not 0, so positions left of or above the
    // window stay outside it.
    event.position = {int(std::floor(x)), int(std::floor(y))};
    event.screen_position = {int(std::floor(x_root)), int(std::floor(y_root))};
    event.modifiers = modifiers_of(state);
    return event;
}

} // namespace display
