/*
 * Tests the Win32 conversions against the platform-neutral code: region_of must clip the same
 * pixels as shape_contains and give nothing for rectangles, mouse_event_of must turn mouse
 * messages into MouseEvents with client and screen positions and refuse other messages, and
 * wide_from_utf8 must turn UTF-8 into UTF-16 text.
 */
#include "platform/display/shape.h"
#include "platform/display/win32/win32_conversions.h"

#include <gtest/gtest.h>

namespace display {
namespace {

// The system clips drawing and input to the region, the headless display to the shape: both
// must hold the same pixels.
TEST(Win32Region, HoldsExactlyThePixelsOfTheRoundedShape) {
    // The sizes cover the rounded window of the shape tests, an odd small window, 4 x 4 (where e
    // is 0 and the shape is a full rectangle) and a single pixel.
    for (gfx::Size size : {gfx::Size{400, 300}, gfx::Size{791, 544}, gfx::Size{7, 9},
                           gfx::Size{4, 4}, gfx::Size{1, 1}}) {
        std::optional<HRGN> region = region_of(WindowShape::rounded, size);
        ASSERT_TRUE(region);
        int differing = 0;
        // Scanning from -1 through width and height also checks the ring of pixels just outside
        // the window, which both must leave out.
        for (int y = -1; y <= size.height; ++y)
            for (int x = -1; x <= size.width; ++x)
                if ((PtInRegion(*region, x, y) != FALSE) !=
                    shape_contains(WindowShape::rounded, size, {x, y}))
                    ++differing;
        // The test owns the region that region_of returned and deletes it here.
        DeleteObject(*region);
        EXPECT_EQ(differing, 0) << size.width << " x " << size.height;
    }
}

TEST(Win32Region, ARectangleNeedsNone) {
    EXPECT_FALSE(region_of(WindowShape::rectangle, {400, 300}));
}

// Casting through short and WORD keeps a negative coordinate as a 16-bit two's-complement word,
// the way Windows packs points into LPARAM; -30 becomes 0xFFE2.
LPARAM point_parameter(int x, int y) {
    return MAKELPARAM(WORD(short(x)), WORD(short(y)));
}

struct MouseCase {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    MouseAction action;
    MouseButton button;
    gfx::Point position;
    gfx::Point screen_position;
    Modifiers modifiers;
    int wheel_delta;
};

// The window stands at 100, 50 on the screen.
TEST(Win32MouseMessages, BecomeTheRuntimesEventsWithBothPositions) {
    const gfx::Point origin{100, 50};
    // The button comes from the message, not wparam: WM_RBUTTONUP carries only MK_SHIFT yet
    // reports right, and a move with MK_LBUTTON held reports none. For the wheel the lparam is a
    // screen point, so the client position 50, 10 is 150 - 100 and 60 - 50, and -240 in wparam's
    // high word is two notches toward the user.
    const MouseCase cases[] = {
        {WM_LBUTTONDOWN,
         MK_LBUTTON,
         point_parameter(5, 7),
         MouseAction::press,
         MouseButton::left,
         {5, 7},
         {105, 57},
         {},
         0},
        {WM_LBUTTONDBLCLK,
         MK_LBUTTON | MK_CONTROL,
         point_parameter(5, 7),
         MouseAction::double_click,
         MouseButton::left,
         {5, 7},
         {105, 57},
         {true, false, false},
         0},
        {WM_RBUTTONUP,
         MK_SHIFT,
         point_parameter(0, 0),
         MouseAction::release,
         MouseButton::right,
         {0, 0},
         {100, 50},
         {false, true, false},
         0},
        // Under capture the pointer may be left of and above the window.
        {WM_MOUSEMOVE,
         MK_LBUTTON,
         point_parameter(-30, -2),
         MouseAction::move,
         MouseButton::none,
         {-30, -2},
         {70, 48},
         {},
         0},
        // The wheel reports the screen position; away from the user is positive.
        {WM_MOUSEWHEEL,
         MAKEWPARAM(0, WORD(short(-240))),
         point_parameter(150, 60),
         MouseAction::wheel,
         MouseButton::none,
         {50, 10},
         {150, 60},
         {},
         -240},
    };
    for (const MouseCase& c : cases) {
        std::optional<MouseEvent> event = mouse_event_of(c.message, c.wparam, c.lparam, origin);
        ASSERT_TRUE(event) << c.message;
        EXPECT_EQ(event->action, c.action) << c.message;
        EXPECT_EQ(event->button, c.button) << c.message;
        EXPECT_EQ(event->position, c.position) << c.message;
        EXPECT_EQ(event->screen_position, c.screen_position) << c.message;
        EXPECT_EQ(event->modifiers, c.modifiers) << c.message;
        EXPECT_EQ(event->wheel_delta, c.wheel_delta) << c.message;
    }
    EXPECT_FALSE(mouse_event_of(WM_KEYDOWN, VK_ESCAPE, 0, origin));
}

TEST(Win32WideText, ComesFromUtf8WithReplacementsForInvalidBytes) {
    EXPECT_EQ(wide_from_utf8("\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"), L"\u4FE1\u606F\uFF1A");
    EXPECT_EQ(wide_from_utf8(""), L"");
    // The literal is split so that the hex escape does not swallow the b; the invalid byte becomes
    // U+FFFD and the text after it still converts.
    EXPECT_EQ(wide_from_utf8("a\xFF"
                             "b"),
              L"a\uFFFDb");
}

} // namespace
} // namespace display
