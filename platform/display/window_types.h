#pragma once

// Value types shared by the display driver interface and its users: window handles and options,
// states, shapes, cursors, sizing edges, monitors and message boxes.

#include "platform/gfx/geometry.h"

#include <cstdint>
#include <string>

namespace display {

// A driver's name for one of its top-level windows; 0 is no window.
using WindowHandle = std::uint32_t;
inline constexpr WindowHandle no_window = 0;

// A driver's name for a running timer; 0 is no timer.
using TimerId = std::uint32_t;

enum class WindowState { normal, minimized, maximized };

enum class WindowShape {
    rectangle,
    // The rounded rectangle from (0, 0) to (W, H) whose corners are quarter ellipses of e x e
    // pixels, e = min(W / 5, H / 5); re-applied by the driver after every size change.
    rounded,
};

enum class Cursor { arrow, size_we, size_ns, size_nwse, size_nesw, size_all, hand, ibeam, wait };

// The edge or corner that a window-manager sizing drags.
enum class ResizeEdge { left, right, top, bottom, top_left, top_right, bottom_left, bottom_right };

struct WindowOptions {
    gfx::Rect outer;   // screen rectangle of the whole window
    std::string title; // UTF-8
    // Off: the window has no taskbar button.
    bool show_in_taskbar = true;
    WindowShape shape = WindowShape::rectangle;
};

struct Monitor {
    gfx::Rect bounds;
    gfx::Rect work_area;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

enum class MessageBoxIcon { none, error };

// The buttons that a box offers, and the one that closed it.
enum class MessageBoxButtons { ok };
enum class MessageBoxAnswer { ok };

struct MessageBoxRequest {
    std::string text;    // UTF-8
    std::string caption; // UTF-8
    MessageBoxIcon icon = MessageBoxIcon::none;
    MessageBoxButtons buttons = MessageBoxButtons::ok;
    WindowHandle owner = no_window; // no_window: modal to the task, no owner window
};

} // namespace display
