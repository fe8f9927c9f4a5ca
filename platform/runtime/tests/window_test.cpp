// Loading windows, their events, their properties and window_state, on the headless display.

#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

using testing::TestApplication;
using testing::TestApplicationOptions;

// The id of the one swatch each test places; its name is therefore "swatch5".
constexpr ControlId a_swatch{5};

// Registers the test control types before each test. m_journal is new for every test and outlives
// the TestApplication made in the test body, which matters because bindings hold references to it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { register_test_controls(); }

    // Runs an application whose entry loads `start` and runs the loop.
    static TestApplicationOptions looping(std::vector<WindowDecl> templates, WindowId start) {
        // The entry returns 0 only after the message loop ends.
        return {std::move(templates), [start] {
                    initialize_runtime();
                    load_startup_window(start);
                    run_message_loop();
                    return 0;
                }};
    }

    static EventBinding log_event(Journal& journal, WindowEvent event, std::string name) {
        // Captures the journal by reference and the name by value. An entry gets a suffix when its
        // handler runs off the UI thread, so the plain expected names also prove which thread ran
        // it.
        return {event, [&journal, name] {
                    journal.add(name + (on_ui_thread() ? "" : " off the ui thread"));
                }};
    }

    Journal m_journal;
};

TEST_F(WindowTest, LoadRaisesCreatedMovedResizedOnceInOrderWithTheControlsInPlace) {
    WindowDecl w = window(first_window, {50, 50, 300, 200}, false);
    w.controls.push_back(swatch(a_swatch, {1, 2, 30, 40}, 0xFFFF0000));
    // The swatch's width already reads 30 inside created, so controls exist before created is
    // raised.
    w.bindings = {{WindowEvent::created,
                   [this] {
                       m_journal.add("created, control width " +
                                     std::to_string(read_unit_int(first_window, a_swatch,
                                                                  CommonProperty::width)));
                   }},
                  log_event(m_journal, WindowEvent::moved, "moved"),
                  log_event(m_journal, WindowEvent::resized, "resized")};
    // The entry never runs a message loop. wait_for_exit reports its return value, 4, after the
    // load's three events have run.
    TestApplication app({{w}, [] {
                             load_startup_window(first_window);
                             return 4;
                         }});
    EXPECT_EQ(app.wait_for_exit(), 4);
    EXPECT_EQ(m_journal.entries(),
              (std::vector<std::string>{"created, control width 30", "moved", "resized"}));
}

TEST_F(WindowTest, LoadEventsStopOnceAHandlerDestroysTheWindow) {
    WindowDecl w = window(first_window, {50, 50, 300, 200}, false);
    w.bindings = {{WindowEvent::created,
                   [this] {
                       m_journal.add("created");
                       // Destroying at once inside created stops moved and resized.
                       destroy_window(first_window, DestroyMode::at_once);
                   }},
                  log_event(m_journal, WindowEvent::moved, "moved"),
                  log_event(m_journal, WindowEvent::resized, "resized")};
    // load_startup_window still returns true after the window was destroyed, since exit code 0 is
    // expected.
    TestApplication app({{w}, [] { return load_startup_window(first_window) ? 0 : 1; }});
    EXPECT_EQ(app.wait_for_exit(), 0);
    EXPECT_EQ(m_journal.entries(), (std::vector<std::string>{"created"}));
}

// window_state 1 in the template centres the window at creation, on the primary screen's full
// size, and that move is no moved event of its own.
TEST_F(WindowTest, WindowStateOneInTheTemplateCentresAtCreation) {
    // Centring uses the default primary screen's full size, with truncation: (1920-791)/2 = 564.5
    // gives 564, and (1080-544)/2 = 268.
    WindowDecl w = window(first_window, {50, 50, 791, 544}, true,
                          {{WindowProperty::window_state, int(WindowStateValue::centred)}});
    w.bindings = {log_event(m_journal, WindowEvent::moved, "moved")};
    TestApplication app(looping({w}, first_window));
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    // Waits until queued work is done, so any extra moved event would already be in the journal.
    // The single entry is the load's own moved.
    app.wait_until_idle();
    EXPECT_EQ(read_unit_int(first_window, ControlId::window, CommonProperty::left), 564);
    EXPECT_EQ(read_unit_int(first_window, ControlId::window, CommonProperty::top), 268);
    EXPECT_EQ(app.window_info(first_window)->outer, (gfx::Rect{564, 268, 791, 544}));
    EXPECT_TRUE(app.window_info(first_window)->visible);
    EXPECT_EQ(m_journal.entries(), (std::vector<std::string>{"moved"}));
}

// Sizes clamp to 0..32627 and positions to -32627..32627, and the write still returns true. So
// width -5 reads 0, width 40000 reads 32627, and left -40000 reads -32627.
TEST_F(WindowTest, GeometryWritesAreBoundedForWindowsAndControls) {
    WindowDecl w = window(first_window, {0, 0, 200, 100}, true);
    w.controls.push_back(swatch(a_swatch, {0, 0, 10, 10}, 0xFF00FF00));
    TestApplication app(looping({w, window(second_window, {1, 2, 3, 4}, false)}, first_window));
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    struct Case {
        CommonProperty property;
        int written;
        int read;
    };
    const Case cases[] = {
        {CommonProperty::width, -5, 0},         {CommonProperty::width, 40000, 32627},
        {CommonProperty::height, 32627, 32627}, {CommonProperty::left, -40000, -32627},
        {CommonProperty::top, 32628, 32627},    {CommonProperty::left, -17, -17}};
    for (ControlId unit : {ControlId::window, a_swatch}) {
        for (WindowId target : {first_window, second_window}) {
            // Only the window unit is tried on second_window: it is never loaded, so its swatch
            // does not exist.
            if (target == second_window && unit != ControlId::window)
                continue;
            for (const Case& c : cases) {
                EXPECT_TRUE(write_unit_property(target, unit, c.property, c.written));
                // The streamed values identify the window, unit, property and written value when a
                // case fails.
                EXPECT_EQ(read_unit_int(target, unit, c.property), c.read)
                    << int(target) << "/" << int(unit) << " " << int(c.property) << " "
                    << c.written;
            }
        }
    }
}

TEST_F(WindowTest, AWindowThatIsNotOpenKeepsItsPropertiesAsStoredValues) {
    WindowDecl closed = window(second_window, {10, 20, 30, 40}, false);
    closed.controls.push_back(swatch(a_swatch, {0, 0, 5, 5}, 0xFF00FF00));
    TestApplication app(
        looping({window(first_window, {0, 0, 50, 50}, false), closed}, first_window));
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    EXPECT_EQ(read_unit_int(second_window, ControlId::window, CommonProperty::left), 10);
    // An unloaded window still stores and returns its own properties, text included.
    EXPECT_TRUE(write_unit_property(second_window, ControlId::window, CommonProperty::top, 77));
    EXPECT_EQ(read_unit_int(second_window, ControlId::window, CommonProperty::top), 77);
    EXPECT_TRUE(write_unit_property(second_window, ControlId::window, WindowProperty::window_title,
                                    text::Text("t")));
    EXPECT_EQ(read_unit_text(second_window, ControlId::window, WindowProperty::window_title), "t");
    // Its controls do not exist: writes do nothing, reads give nothing.
    EXPECT_FALSE(write_unit_property(second_window, a_swatch, CommonProperty::width, 9));
    EXPECT_EQ(read_unit_property(second_window, a_swatch, CommonProperty::width), PropertyValue());
    EXPECT_FALSE(is_window_loaded(second_window));
    // The stored position is where it opens.
    app.run_on_ui_thread([] { load_window(second_window); });
    EXPECT_EQ(app.window_info(second_window)->outer, (gfx::Rect{10, 77, 30, 40}));
}

// --- window_state --------------------------------------------------------------------------

class WindowStateTest : public WindowTest {
protected:
    // A visible window whose moved and resized handlers log the window's rectangle.
    WindowDecl logged_window(gfx::Rect geometry, bool visible = true) {
        WindowDecl w = window(first_window, geometry, visible);
        // Builds a handler that reads the window's four geometry properties when the event fires,
        // logged as "moved left,top widthxheight".
        auto log = [this](const char* what) {
            return [this, what] {
                auto get = [](CommonProperty p) {
                    return std::to_string(read_unit_int(first_window, ControlId::window, p));
                };
                m_journal.add(std::string(what) + " " + get(CommonProperty::left) + "," +
                              get(CommonProperty::top) + " " + get(CommonProperty::width) + "x" +
                              get(CommonProperty::height));
            };
        };
        w.bindings = {{WindowEvent::moved, log("moved")}, {WindowEvent::resized, log("resized")}};
        return w;
    }

    // Writes window_state on the user-interface thread, as a handler does, and returns what its
    // handlers logged before the write returned.
    std::vector<std::string> write_state(TestApplication& app, WindowStateValue value) {
        std::vector<std::string> during;
        // during is read after run_on_ui_thread returns, so this relies on that call finishing the
        // lambda first. The clear and the snapshot inside it keep only what handlers logged during
        // this one write.
        app.run_on_ui_thread([&] {
            m_journal.clear();
            write_unit_property(first_window, ControlId::window, WindowProperty::window_state,
                                int(value));
            during = m_journal.entries();
        });
        return during;
    }

    // The tests read 0 for normal, 2 for minimised and 3 for maximised. Centring never reads back:
    // the state reads 0 afterwards.
    static int state() {
        return read_unit_int(first_window, ControlId::window, WindowProperty::window_state);
    }
    // Reads through the runtime, so the tests can compare it with the display's own window_info.
    static gfx::Rect rect() {
        auto get = [](CommonProperty p) {
            return read_unit_int(first_window, ControlId::window, p);
        };
        return {get(CommonProperty::left), get(CommonProperty::top), get(CommonProperty::width),
                get(CommonProperty::height)};
    }
};

TEST_F(WindowStateTest, CentringTruncatesTowardZeroOnThePrimaryScreen) {
    struct Case {
        gfx::Size screen;
        gfx::Rect window;
        gfx::Point centred;
    };
    // Truncation goes toward zero. (1366-791)/2 = 287.5 gives 287. A window larger than the screen
    // gives (1920-2001)/2 = -40.5 → -40 and (1080-1083)/2 = -1.5 → -1, where flooring would give
    // -41 and -2.
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 791, 544}, {564, 268}},
        {{1366, 768}, {5, 5, 791, 544}, {287, 112}},
        {{1920, 1080}, {0, 0, 2001, 1083}, {-40, -1}},
        {{800, 600}, {0, 0, 400, 300}, {200, 150}},
    };
    for (const Case& c : cases) {
        // A new application per case, so each case gets its own screens.
        TestApplicationOptions options = looping({logged_window(c.window)}, first_window);
        // A second monitor whose work area is not the primary screen's.
        options.monitors = {{{0, 0, c.screen.width, c.screen.height}, {0, 0, 10, 10}},
                            {{c.screen.width, 0, 500, 500}, {c.screen.width, 0, 500, 460}}};
        TestApplication app(options);
        ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
        auto during = write_state(app, WindowStateValue::centred);
        gfx::Rect expected{c.centred.x, c.centred.y, c.window.width, c.window.height};
        EXPECT_EQ(rect(), expected);
        EXPECT_EQ(app.window_info(first_window)->outer, expected);
        // Only moved is logged: centring keeps the size.
        EXPECT_EQ(during, (std::vector<std::string>{"moved " + describe(c.centred) + " " +
                                                    std::to_string(c.window.width) + "x" +
                                                    std::to_string(c.window.height)}));
        // Already centred: nothing moves.
        EXPECT_TRUE(write_state(app, WindowStateValue::centred).empty());
    }
}

TEST_F(WindowStateTest, MaximiseTakesTheWorkAreaOfTheNearestMonitorAndCentringRestores) {
    // Left 2000 lies on the second monitor, which spans x 1920..3200. So maximising takes that
    // monitor's work area, not the primary's.
    TestApplicationOptions options = looping({logged_window({2000, 100, 300, 200})}, first_window);
    options.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                        {{1920, 0, 1280, 1024}, {1920, 24, 1280, 1000}}};
    TestApplication app(options);
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    EXPECT_EQ(state(), 0);

    // Both handlers run during the write and already see the maximised geometry.
    EXPECT_EQ(write_state(app, WindowStateValue::maximized),
              (std::vector<std::string>{"moved 1920,24 1280x1000", "resized 1920,24 1280x1000"}));
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(app.window_info(first_window)->state, display::WindowState::maximized);

    // Restored to its former size, then centred on the primary screen.
    write_state(app, WindowStateValue::centred);
    EXPECT_EQ(state(), 0);
    // 300x200 is restored and then centred on the primary's full 1920x1080: (1920-300)/2 = 810,
    // and (1080-200)/2 = 440 rather than the 1040-high work area.
    EXPECT_EQ(rect(), (gfx::Rect{810, 440, 300, 200}));
    EXPECT_EQ(app.window_info(first_window)->state, display::WindowState::normal);
}

TEST_F(WindowStateTest, MinimisingGivesTheIconicSizeAndRestoringBringsTheWindowBack) {
    TestApplication app(looping({logged_window({100, 100, 300, 200})}, first_window));
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));

    EXPECT_EQ(
        write_state(app, WindowStateValue::minimized),
        (std::vector<std::string>{"moved -32000,-32000 160x28", "resized -32000,-32000 160x28"}));
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(app.window_info(first_window)->state, display::WindowState::minimized);

    // The taskbar brings it back as it was.
    m_journal.clear();
    // The display changes the state as the window manager would, not through window_state. Waiting
    // for idle lets the handlers run before the check.
    app.display().system_set_state(*app.handle(first_window), display::WindowState::normal);
    app.wait_until_idle();
    EXPECT_EQ(m_journal.entries(),
              (std::vector<std::string>{"moved 100,100 300x200", "resized 100,100 300x200"}));
    EXPECT_EQ(state(), 0);

    // Minimised from maximised, window_state 3 restores and maximises again.
    write_state(app, WindowStateValue::maximized);
    write_state(app, WindowStateValue::minimized);
    // Writing maximised on a window minimised from maximised restores it and maximises again. The
    // result is the default primary's work area, 0,0 1920x1040.
    write_state(app, WindowStateValue::maximized);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(rect(), (gfx::Rect{0, 0, 1920, 1040}));
}

TEST_F(WindowStateTest, WritesOnAHiddenWindowAreOnlyStored) {
    TestApplication app(looping({logged_window({100, 100, 300, 200}, false)}, first_window));
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    for (auto value :
         {WindowStateValue::maximized, WindowStateValue::minimized, WindowStateValue::centred}) {
        // No handler runs for a hidden window. The state keeps reading 0, the rectangle stays as
        // declared, and the display keeps it normal.
        EXPECT_TRUE(write_state(app, value).empty());
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(rect(), (gfx::Rect{100, 100, 300, 200}));
    }
    EXPECT_EQ(app.window_info(first_window)->state, display::WindowState::normal);
}

TEST_F(WindowStateTest, TheWindowManagersMovesAndSizesRaiseMovedAndResized) {
    TestApplication app(looping({logged_window({100, 100, 300, 200})}, first_window));
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    display::WindowHandle h = *app.handle(first_window);
    // Waiting and clearing drop the moved and resized entries raised by the load.
    app.wait_until_idle();
    m_journal.clear();
    // Only the position changes, so only moved is logged.
    app.display().system_set_rect(h, {120, 100, 300, 200});
    // Only the size changes, so only resized is logged. The identical next call logs nothing.
    app.display().system_set_rect(h, {120, 100, 320, 210});
    app.display().system_set_rect(h, {120, 100, 320, 210});
    // Maximising from the display raises both events and sets window_state to 3.
    app.display().system_set_state(h, display::WindowState::maximized);
    app.wait_until_idle();
    EXPECT_EQ(m_journal.entries(),
              (std::vector<std::string>{"moved 120,100 300x200", "resized 120,100 320x210",
                                        "moved 0,0 1920x1040", "resized 0,0 1920x1040"}));
    EXPECT_EQ(state(), 3);
}

} // namespace
} // namespace runtime::test
