#pragma once

// The system's messages, codes and regions in the runtime's terms and back, apart from any
// window, so that they can be tested without a display.

#include "platform/display/input.h"
#include "platform/display/window_types.h"
#include "platform/gfx/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace display {

// The mouse message of a client area as the runtime's event, with the window's top-left corner
// on the screen; nothing for other messages. The message does not tell whether Alt is down: the
// caller adds that. A client area is its whole window here, and under capture a position may lie
// outside it, negative included.
std::optional<MouseEvent> mouse_event_of(UINT message, WPARAM wparam, LPARAM lparam,
                                         gfx::Point window_origin);

// The key of a WM_KEYDOWN or WM_SYSKEYDOWN: the runtime's key codes are virtual-key numbers.
KeyEvent key_event_of(WPARAM virtual_key, Modifiers modifiers);

// The WM_SYSCOMMAND that starts the system's sizing of `edge` with the mouse.
WPARAM sizing_command(ResizeEdge edge);

// The system cursor's resource for `cursor`.
LPCWSTR cursor_resource(Cursor cursor);

// The window region of `shape` at `size`; nothing for a rectangle, which needs none. The
// caller owns the region (SetWindowRgn takes it over).
std::optional<HRGN> region_of(WindowShape shape, gfx::Size size);

// UTF-8 as the wide text of the system's W functions; invalid sequences become U+FFFD.
std::wstring wide_from_utf8(std::string_view utf8);

} // namespace display
