/*
 * Checks that GDK's window states, buttons, modifier masks, pointer coordinates, resize edges,
 * sizes and shape regions come out in the runtime's terms. Each test feeds known GDK values to one
 * conversion and compares the result, or checks a property across every case.
 */
#include "platform/display/gtk/gdk_conversions.h"
#include "platform/display/shape.h"

#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace display {
namespace {

// A window that is both minimised and maximised shows as minimised; a full-screen one counts
// as maximised.
TEST(GdkConversions, WindowStatesInTheRuntimesTerms) {
    // Pairs a GDK state bit mask with the state it must become.
    struct Case {
        int gdk;
        WindowState state;
    };
    // The focused bit alone leaves a window normal. With both iconified and maximised set,
    // minimised wins.
    const Case cases[] = {
        {0, WindowState::normal},
        {GDK_WINDOW_STATE_FOCUSED, WindowState::normal},
        {GDK_WINDOW_STATE_ICONIFIED, WindowState::minimized},
        {GDK_WINDOW_STATE_MAXIMIZED, WindowState::maximized},
        {GDK_WINDOW_STATE_FULLSCREEN, WindowState::maximized},
        {GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED, WindowState::minimized},
    };
    // The raw mask is streamed so that a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(state_of(GdkWindowState(c.gdk)), c.state) << c.gdk;
}

TEST(GdkConversions, ButtonsAndModifiers) {
    EXPECT_EQ(button_of(GDK_BUTTON_PRIMARY), MouseButton::left);
    EXPECT_EQ(button_of(GDK_BUTTON_MIDDLE), MouseButton::middle);
    EXPECT_EQ(button_of(GDK_BUTTON_SECONDARY), MouseButton::right);
    // Buttons past the three named ones have no runtime button and give nothing.
    EXPECT_EQ(button_of(8), std::nullopt) << "a side button";
    // The button-1 bit is no modifier and is ignored. Control and Mod1 set the first and third
    // flags, Shift the second.
    EXPECT_EQ(modifiers_of(GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_BUTTON1_MASK),
              (Modifiers{true, false, true}));
    EXPECT_EQ(modifiers_of(GDK_SHIFT_MASK), (Modifiers{false, true, false}));
}

// Positions left of or above the window are negative: the pixel holding -0.5 is -1, not 0.
TEST(GdkConversions, MouseEventsTakeThePixelThatHoldsThePoint) {
    // Window coordinates come first, then screen coordinates, then the modifier mask.
    MouseEvent event =
        mouse_event(MouseAction::press, MouseButton::left, -0.5, 10.9, 99.5, -3.2, GDK_SHIFT_MASK);
    // Rounding is downward, not toward zero: -0.5 gives -1 and 10.9 gives 10.
    EXPECT_EQ(event.position, (gfx::Point{-1, 10}));
    // 99.5 gives 99, and -3.2 gives -4.
    EXPECT_EQ(event.screen_position, (gfx::Point{99, -4}));
    EXPECT_TRUE(event.modifiers.shift);
    EXPECT_EQ(event.action, MouseAction::press);
    EXPECT_EQ(event.button, MouseButton::left);
}

// Every edge drags its own side: no two edges share the window system's edge.
TEST(GdkConversions, EachSizingEdgeHasItsOwn) {
    const ResizeEdge edges[] = {ResizeEdge::left,        ResizeEdge::right,
                                ResizeEdge::top,         ResizeEdge::bottom,
                                ResizeEdge::top_left,    ResizeEdge::top_right,
                                ResizeEdge::bottom_left, ResizeEdge::bottom_right};
    // Each distinct GDK edge is stored once, so a set as large as the list proves that no two
    // edges collide.
    std::set<GdkWindowEdge> seen;
    for (ResizeEdge edge : edges)
        seen.insert(edge_of(edge));
    EXPECT_EQ(seen.size(), std::size(edges));
    EXPECT_EQ(edge_of(ResizeEdge::top_left), GDK_WINDOW_EDGE_NORTH_WEST);
    EXPECT_EQ(edge_of(ResizeEdge::bottom), GDK_WINDOW_EDGE_SOUTH);
}

TEST(GdkConversions, EmptySizesBecomeTheSmallestWindow) {
    // Each side is clamped to at least 1 on its own: -5 becomes 1 while 40 stays.
    EXPECT_EQ(drawable_size({0, 0}), (gfx::Size{1, 1}));
    EXPECT_EQ(drawable_size({-5, 40}), (gfx::Size{1, 40}));
    EXPECT_EQ(drawable_size({640, 480}), (gfx::Size{640, 480}));
}

// The region holds exactly the shape's pixels, merged into runs of equal rows.
TEST(GdkConversions, ShapeRegionsHoldTheShapesPixels) {
    // These include a single pixel and a narrow, tall window, where rounded corners leave few
    // pixels.
    const gfx::Size sizes[] = {{400, 300}, {7, 3}, {1, 1}, {3, 50}};
    for (WindowShape shape : {WindowShape::rounded, WindowShape::rectangle}) {
        for (gfx::Size size : sizes) {
            cairo_region_t* region = region_of(shape, size);
            // The loops run one pixel beyond every side, so a region that spills outside the
            // window fails too.
            for (int y = -1; y <= size.height; ++y) {
                for (int x = -1; x <= size.width; ++x) {
                    // ASSERT leaves the test at the first wrong pixel instead of reporting every
                    // remaining one.
                    ASSERT_EQ(cairo_region_contains_point(region, x, y) != 0,
                              shape_contains(shape, size, {x, y}))
                        << int(shape) << " " << size.width << "x" << size.height << " at " << x
                        << "," << y;
                }
            }
            if (shape == WindowShape::rectangle) {
                // A plain rectangle must merge into a single run.
                EXPECT_EQ(cairo_region_num_rectangles(region), 1);
            }
            // The caller owns the region that region_of returns.
            cairo_region_destroy(region);
        }
    }
}

} // namespace
} // namespace display
