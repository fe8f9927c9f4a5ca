/*
 * Translates Win32 mouse messages, key codes, sizing edges and cursors between the system's values
 * and the runtime's types, builds a window region from a shape's rows, and widens UTF-8 text.
 * mouse_event_of finds the message in a fixed table, so a mouse message missing from that table is
 * not reported. None of the functions keeps state; region_of alone creates a GDI object that the
 * caller must own.
 */
#include "platform/display/win32/win32_conversions.h"

#include "platform/display/shape.h"

#include <vector>

namespace display {

namespace {

// One table row: a message and the action and button it becomes.
struct MouseMessage {
    UINT message;
    MouseAction action;
    MouseButton button;
};

constexpr MouseMessage mouse_messages[] = {
    {WM_MOUSEMOVE, MouseAction::move, MouseButton::none},
    {WM_LBUTTONDOWN, MouseAction::press, MouseButton::left},
    {WM_LBUTTONUP, MouseAction::release, MouseButton::left},
    {WM_LBUTTONDBLCLK, MouseAction::double_click, MouseButton::left},
    {WM_RBUTTONDOWN, MouseAction::press, MouseButton::right},
    {WM_RBUTTONUP, MouseAction::release, MouseButton::right},
    {WM_RBUTTONDBLCLK, MouseAction::double_click, MouseButton::right},
    {WM_MBUTTONDOWN, MouseAction::press, MouseButton::middle},
    {WM_MBUTTONUP, MouseAction::release, MouseButton::middle},
    {WM_MBUTTONDBLCLK, MouseAction::double_click, MouseButton::middle},
    {WM_MOUSEWHEEL, MouseAction::wheel, MouseButton::none},
};

// The low and high words as signed numbers: positions left of or above the window are negative.
gfx::Point point_of(LPARAM lparam) {
    // Going through short keeps the sign: a low word of 0xFFF6 becomes -10, not 65526.
    return {int(short(LOWORD(lparam))), int(short(HIWORD(lparam)))};
}

} // namespace

std::optional<MouseEvent> mouse_event_of(UINT message, WPARAM wparam, LPARAM lparam,
                                         gfx::Point window_origin) {
    for (const MouseMessage& known : mouse_messages) {
        if (known.message != message)
            continue;
        MouseEvent event;
        event.action = known.action;
        event.button = known.button;
        gfx::Point point = point_of(lparam);
        // The wheel message carries screen coordinates and the others client coordinates, so the
        // origin is subtracted here and added below: with the origin at (100,50), a wheel at
        // screen (130,70) gives position (30,20).
        if (message == WM_MOUSEWHEEL) {
            event.screen_position = point;
            event.position = {point.x - window_origin.x, point.y - window_origin.y};
            // Signed, positive when the wheel turns away from the user.
            event.wheel_delta = GET_WHEEL_DELTA_WPARAM(wparam);
        } else {
            event.position = point;
            event.screen_position = {point.x + window_origin.x, point.y + window_origin.y};
        }
        // Only Ctrl and Shift come from wparam; alt keeps its default until the caller sets it.
        WORD keys = GET_KEYSTATE_WPARAM(wparam);
        event.modifiers.ctrl = (keys & MK_CONTROL) != 0;
        event.modifiers.shift = (keys & MK_SHIFT) != 0;
        return event;
    }
    return std::nullopt;
}

KeyEvent key_event_of(WPARAM virtual_key, Modifiers modifiers) {
    // Only the low byte is kept, so a key code lies in 0 to 255.
    return {Key(std::uint32_t(virtual_key & 0xFF)), modifiers};
}

WPARAM sizing_command(ResizeEdge edge) {
    switch (edge) {
    case ResizeEdge::left:
        return SC_SIZE | WMSZ_LEFT;
    case ResizeEdge::right:
        return SC_SIZE | WMSZ_RIGHT;
    case ResizeEdge::top:
        return SC_SIZE | WMSZ_TOP;
    case ResizeEdge::bottom:
        return SC_SIZE | WMSZ_BOTTOM;
    case ResizeEdge::top_left:
        return SC_SIZE | WMSZ_TOPLEFT;
    case ResizeEdge::top_right:
        return SC_SIZE | WMSZ_TOPRIGHT;
    case ResizeEdge::bottom_left:
        return SC_SIZE | WMSZ_BOTTOMLEFT;
    case ResizeEdge::bottom_right:
        return SC_SIZE | WMSZ_BOTTOMRIGHT;
    }
    // Reached only for a value outside the enumerators.
    return SC_SIZE | WMSZ_BOTTOMRIGHT;
}

// The system cursors by resource number, as IDC_ARROW and the others name them.
LPCWSTR cursor_resource(Cursor cursor) {
    // The arrow also stands for any value that no case names.
    WORD number = 32512; // IDC_ARROW
    switch (cursor) {
    case Cursor::arrow:
        break;
    case Cursor::size_we:
        number = 32644; // IDC_SIZEWE
        break;
    case Cursor::size_ns:
        number = 32645; // IDC_SIZENS
        break;
    case Cursor::size_nwse:
        number = 32642; // IDC_SIZENWSE
        break;
    case Cursor::size_nesw:
        number = 32643; // IDC_SIZENESW
        break;
    case Cursor::size_all:
        number = 32646; // IDC_SIZEALL
        break;
    case Cursor::hand:
        number = 32649; // IDC_HAND
        break;
    case Cursor::ibeam:
        number = 32513; // IDC_IBEAM
        break;
    case Cursor::wait:
        number = 32514; // IDC_WAIT
        break;
    }
    // The number in the pointer form that LoadCursorW takes with a null instance.
    return MAKEINTRESOURCEW(number);
}

// One rectangle per run of rows that share a span.
std::optional<HRGN> region_of(WindowShape shape, gfx::Size size) {
    // A rectangle returns before any GDI object exists; a failed CreateRectRgn also returns
    // nothing, and apply_shape passes nullptr for both.
    if (shape == WindowShape::rectangle)
        return std::nullopt;
    // An empty region that each run is ORed into.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region)
        return std::nullopt;
    std::vector<RowSpan> rows = shape_rows(shape, size);
    std::size_t top = 0;
    while (top < rows.size()) {
        // Equal consecutive rows merge, and bottom is exclusive: rows 0 to 2 spanning 4..60 and
        // row 3 spanning 0..64 give the rectangles (4,0)-(60,3) and (0,3)-(64,4).
        std::size_t bottom = top + 1;
        while (bottom < rows.size() && rows[bottom] == rows[top])
            ++bottom;
        // An empty span adds nothing, but top still moves past its run.
        if (rows[top].end > rows[top].begin) {
            HRGN run = CreateRectRgn(rows[top].begin, int(top), rows[top].end, int(bottom));
            CombineRgn(region, region, run, RGN_OR);
            // CombineRgn writes the result into region, so the run is freed at once.
            DeleteObject(run);
        }
        top = bottom;
    }
    return region;
}

std::wstring wide_from_utf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    // The first call only measures, in UTF-16 units; the input's size is given, so no terminator
    // is counted.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    // A failed measurement (zero) gives an empty string.
    std::wstring wide(std::size_t(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

} // namespace display
