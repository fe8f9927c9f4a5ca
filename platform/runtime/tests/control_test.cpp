// Controls on a window: painting order and clipping, input routing, events, timers, with_control.

#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"
#include "platform/runtime/with_control.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

using testing::TestApplication;

// The Swatch journal names controls by these numbers: swatch2 is the red one and swatch3 the green
// one.
constexpr ControlId the_frame{1};
constexpr ControlId red{2};
constexpr ControlId green{3};
constexpr ControlId hidden{4};

// Blue is what the frame shows wherever no swatch draws.
constexpr gfx::Argb blue_argb = 0xFF0000FF;
constexpr gfx::Argb red_argb = 0xFFFF0000;
constexpr gfx::Argb green_argb = 0xFF00FF00;

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_controls();
        // The Swatch journal is shared by all tests, so it is cleared before each one to drop
        // earlier entries.
        Swatch::journal().clear();
    }

    // A 100 x 80 window: the frame (declared last, painted first), a red swatch reaching over
    // the window's corner, a green one over it, and one that is neither visible nor drawn.
    WindowDecl framed_window(std::vector<PropertySetting> properties = {}) {
        WindowDecl w = window(first_window, {300, 200, 100, 80}, true, std::move(properties));
        w.controls = {swatch(red, {-10, -10, 50, 50}, red_argb, false),
                      swatch(green, {30, 30, 20, 20}, green_argb),
                      swatch(hidden, {60, 10, 20, 20}, red_argb, false), frame(the_frame)};
        // With drawn set, the red swatch paints and takes clicks, which the painting and mouse
        // tests rely on.
        w.controls[0].properties.push_back({SwatchProperty::drawn, 1});
        // Only the green swatch has a released handler. It marks a call made off the
        // user-interface thread, so an entry without " off ui" proves it ran there.
        w.controls[1].bindings = {
            {SwatchEvent::released, [this](int x, int y) {
                 m_journal.add("released " + describe({x, y}) + (on_ui_thread() ? "" : " off ui"));
             }}};
        return w;
    }

    TestApplication start(WindowDecl w) {
        // The program loads only the first window and returns 0 once the message loop ends.
        return TestApplication({{std::move(w)}, [] {
                                    load_startup_window(first_window);
                                    run_message_loop();
                                    return 0;
                                }});
    }

    Journal m_journal;
};

TEST_F(ControlTest, TheFramePaintsFirstAndClipsTheOthersInDeclaredOrder) {
    auto app = start(framed_window());
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    std::optional<gfx::Bitmap> pixels = app.pixels(first_window);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->size(), (gfx::Size{100, 80}));
    struct Case {
        gfx::Point at;
        gfx::Argb color;
    };
    // (0,0) and (1,1) lie under the red swatch but outside the frame's clip, so they stay blue.
    // Red covers 0..39 and green 30..49, so (29,29) is red and (39,39) green. (70,20) is blue
    // because the hidden swatch does not paint.
    const Case cases[] = {
        {{0, 0}, blue_argb},   {{1, 1}, blue_argb},   {{2, 2}, red_argb},    {{39, 39}, green_argb},
        {{29, 29}, red_argb},  {{40, 2}, blue_argb},  {{50, 50}, blue_argb}, {{70, 20}, blue_argb},
        {{97, 77}, blue_argb}, {{99, 79}, blue_argb},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixels->argb_at(c.at.x, c.at.y), c.color) << describe(c.at);
}

TEST_F(ControlTest, PropertyWritesRepaintWhatTheyChange) {
    auto app = start(framed_window());
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    // Green moves to x 60..79, so (35,35) shows red again, (45,45) shows the frame, and (65,35) is
    // green. The shown swatch paints its new colour at (65,15).
    write_unit_property(first_window, green, CommonProperty::left, 60);
    write_unit_property(first_window, hidden, CommonProperty::visible, 1);
    write_unit_property(first_window, hidden, SwatchProperty::color, std::int32_t(0xFFFFFF00));
    // pixels waits until idle, so the repaints caused by all three writes are done.
    std::optional<gfx::Bitmap> pixels = app.pixels(first_window);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->argb_at(35, 35), red_argb);
    EXPECT_EQ(pixels->argb_at(45, 45), blue_argb);
    EXPECT_EQ(pixels->argb_at(65, 35), green_argb);
    EXPECT_EQ(pixels->argb_at(65, 15), 0xFFFFFF00u);
}

TEST_F(ControlTest, TheMouseGoesToTheTopmostDrawnControlInsideTheClipElseToTheFrame) {
    auto app = start(framed_window());
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    // Journal positions are relative to the control: (5,6) in the window is 15,16 in red, whose
    // left is -10.
    app.click(first_window, {1, 1});   // under the red swatch but outside the clip
    app.click(first_window, {5, 6});   // red
    app.click(first_window, {35, 36}); // green over red
    app.click(first_window, {65, 15}); // the hidden one is not there
    // Pressing on another control first tells the previous one the pointer left, hence "swatch2
    // left" before green's press.
    EXPECT_EQ(
        Swatch::journal().entries(),
        (std::vector<std::string>{"frame press 1,1", "swatch2 press 15,16", "swatch2 release 15,16",
                                  "swatch2 left", "swatch3 press 5,6", "swatch3 release 5,6",
                                  "swatch3 left", "frame press 65,15"}));
    // Only green's handler records, and it ran on the user-interface thread.
    EXPECT_EQ(m_journal.entries(), (std::vector<std::string>{"released 5,6"}));
}

// The window manager maximising the window moves its input with it: a control beyond the
// window's old size takes clicks once the window covers the work area, and again after restore
// the old corner answers.
TEST_F(ControlTest, AfterTheWindowManagerMaximisesClicksReachControlsAtTheirNewPlace) {
    constexpr ControlId far_one{6};
    WindowDecl w = framed_window();
    // Inserted at the front, so the frame is still declared last. At 500,300 it lies beyond the
    // 100 x 80 window.
    w.controls.insert(w.controls.begin(), swatch(far_one, {500, 300, 20, 20}, green_argb));
    auto app = start(w);
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    display::WindowHandle handle = *app.handle(first_window);

    // The default monitor's work area is 1920 x 1040 at 0,0, so the maximised window reaches x
    // 500..519 and the click at 505,306 lands at 5,6 in swatch6.
    app.display().system_set_state(handle, display::WindowState::maximized);
    app.wait_until_idle();
    EXPECT_EQ(app.window_info(first_window)->outer, (gfx::Rect{0, 0, 1920, 1040}));
    app.click(first_window, {505, 306});
    EXPECT_EQ(Swatch::journal().entries(),
              (std::vector<std::string>{"swatch6 press 5,6", "swatch6 release 5,6"}));

    Swatch::journal().clear();
    app.display().system_set_state(handle, display::WindowState::normal);
    app.wait_until_idle();
    EXPECT_EQ(app.window_info(first_window)->outer, (gfx::Rect{300, 200, 100, 80}));
    // Restored to 100 x 80, the window no longer covers 505,306. That click only tells swatch6 the
    // pointer left, and 35,36 reaches green at 5,6.
    app.click(first_window, {505, 306});
    app.click(first_window, {35, 36});
    EXPECT_EQ(
        Swatch::journal().entries(),
        (std::vector<std::string>{"swatch6 left", "swatch3 press 5,6", "swatch3 release 5,6"}));
}

// A press captures the mouse: the release goes to the pressed control wherever it happens, and
// the control under the pointer is told when the pointer leaves it.
TEST_F(ControlTest, APressCapturesTheMouseUntilTheRelease) {
    auto app = start(framed_window());
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    // The press at 35,35 is 5,5 in green; the release at 70,70 is outside green, yet it arrives
    // there as 40,40.
    app.mouse_press(first_window, {35, 35});
    app.mouse_move(first_window, {70, 70});
    app.mouse_release(first_window, {70, 70});
    // The double click at 40,40 gives press, release, double and release, all at 10,10 in green.
    app.double_click(first_window, {40, 40});
    EXPECT_EQ(
        Swatch::journal().entries(),
        (std::vector<std::string>{"swatch3 press 5,5", "swatch3 release 40,40", "swatch3 left",
                                  "swatch3 press 10,10", "swatch3 release 10,10",
                                  "swatch3 double 10,10", "swatch3 release 10,10"}));
    EXPECT_EQ(m_journal.entries(),
              (std::vector<std::string>{"released 40,40", "released 10,10", "released 10,10"}));
}

TEST_F(ControlTest, TimersRunOnTheManualClock) {
    WindowDecl w = framed_window();
    // The green swatch ticks every 30 ms of the manual clock.
    w.controls[1].properties.push_back({SwatchProperty::timer_interval, 30});
    w.controls[1].bindings.push_back(
        {SwatchEvent::ticked, [this](int n) { m_journal.add("tick " + std::to_string(n)); }});
    auto app = start(w);
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    app.wait_until_idle();
    // 29 ms is short of the first tick.
    app.advance_clock(std::chrono::milliseconds(29));
    EXPECT_TRUE(m_journal.entries().empty());
    // 29 + 62 = 91 ms covers the ticks at 30, 60 and 90, numbered from 1.
    app.advance_clock(std::chrono::milliseconds(62));
    EXPECT_EQ(m_journal.entries(), (std::vector<std::string>{"tick 1", "tick 2", "tick 3"}));
}

TEST_F(ControlTest, WithControlFindsTheControlOfTheRightType) {
    auto app = start(framed_window());
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    auto width =
        with_control<Swatch>(first_window, green, [](Swatch& s) { return s.rect().width; });
    EXPECT_EQ(width, 20);
    // The frame is not a Swatch, so the callback does not run and the result is empty.
    EXPECT_FALSE(with_control<Swatch>(first_window, the_frame, [](Swatch&) { return 1; }));
    // The second window is never loaded in this program, so there is no control to find.
    EXPECT_FALSE(with_control<Control>(second_window, green, [](Control&) {}));
    // A callback returning nothing still gives a result that tests true when the control was
    // found.
    EXPECT_TRUE(with_control<TestFrame>(first_window, the_frame, [](TestFrame&) {}));
}

TEST_F(ControlTest, ARoundedWindowIsNeitherDrawnNorHitOutsideItsRegion) {
    WindowDecl w = framed_window({{WindowProperty::window_shape, int(WindowShapeValue::rounded)},
                                  {WindowProperty::show_in_taskbar, 0}});
    auto app = start(w);
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    auto info = app.window_info(first_window);
    EXPECT_EQ(info->shape, display::WindowShape::rounded);
    EXPECT_FALSE(info->show_in_taskbar);
    std::optional<gfx::Bitmap> pixels = app.pixels(first_window);
    // The corners outside the rounded region read 0, while (8,8), inside the curve, still shows
    // red.
    EXPECT_EQ(pixels->argb_at(0, 0), 0u);
    EXPECT_EQ(pixels->argb_at(99, 79), 0u);
    EXPECT_EQ(pixels->argb_at(8, 8), red_argb);
    // A click in the cut-off corner reaches no control, not even the frame.
    app.click(first_window, {0, 0});
    EXPECT_TRUE(Swatch::journal().entries().empty());
}

} // namespace
} // namespace runtime::test
