#pragma once

// Keyboard and mouse input as a display driver reports it to the runtime. Positions are in the
// window's client coordinates (a borderless window's client area is its outer rectangle), with
// the screen position alongside for the window manager's move and sizing.

#include "platform/gfx/geometry.h"

#include <cstdint>

namespace display {

// Key codes are the virtual-key numbers that forms and controls are written against; keys
// without a name here arrive with their number (letters 'A'..'Z' and digits '0'..'9' as ASCII).
enum class Key : std::uint32_t {
    backspace = 0x08,
    tab = 0x09,
    enter = 0x0D,
    escape = 0x1B,
    space = 0x20,
    page_up = 0x21,
    page_down = 0x22,
    end = 0x23,
    home = 0x24,
    left = 0x25,
    up = 0x26,
    right = 0x27,
    down = 0x28,
    delete_key = 0x2E,
    f1 = 0x70,
};

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool any() const { return ctrl || shift || alt; }
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct KeyEvent {
    Key key = Key::escape;
    Modifiers modifiers;
};

enum class MouseButton { none, left, right, middle };

// A double-click arrives as press, release, double_click, release: the second press of the pair
// is reported as double_click instead of press.
enum class MouseAction { press, release, double_click, move, leave, wheel };

struct MouseEvent {
    MouseAction action = MouseAction::move;
    MouseButton button = MouseButton::none;
    gfx::Point position;        // client coordinates
    gfx::Point screen_position; // screen coordinates
    Modifiers modifiers;
    // Wheel only: 120 per notch, positive when the wheel turns away from the user.
    int wheel_delta = 0;
};

} // namespace display
