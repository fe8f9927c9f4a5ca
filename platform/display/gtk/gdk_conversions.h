#pragma once

// The window system's values in the display interface's terms and back: rectangles, states,
// modifiers, buttons, sizing edges, cursor names, shapes and mouse events. Pure functions, so
// that they are tested without a display.

#include "platform/display/input.h"
#include "platform/display/window_types.h"
#include "platform/gfx/geometry.h"

#include <gdk/gdk.h>
#include <optional>

namespace display {

gfx::Rect rect_of(const GdkRectangle& r);
WindowState state_of(GdkWindowState state);
Modifiers modifiers_of(guint state);
// Nothing for buttons beyond the three that the runtime knows.
std::optional<MouseButton> button_of(guint button);
GdkWindowEdge edge_of(ResizeEdge edge);
// The name of the cursor in the desktop's cursor theme.
const char* cursor_name(Cursor cursor);

// The window system knows no empty windows.
gfx::Size drawable_size(gfx::Size size);

// The shape's pixels as a region; the caller destroys it.
cairo_region_t* region_of(WindowShape shape, gfx::Size size);

// Pointer positions arrive as fractions; a pixel is the one that holds the point.
MouseEvent mouse_event(MouseAction action, MouseButton button, double x, double y, double x_root,
                       double y_root, guint state);

} // namespace display
