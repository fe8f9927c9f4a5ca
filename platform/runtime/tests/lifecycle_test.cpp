// Destroying windows, Esc, the message loop's end and the program end.

#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"

#include <atomic>
#include <gtest/gtest.h>

namespace runtime::test {
namespace {

using testing::TestApplication;
using testing::TestApplicationOptions;

// This id belongs to the swatch that two_windows places in the first window; the Esc cases click
// on it to give it focus.
constexpr ControlId focus_taker{7};

// Each exit callback records its name, with " off ui" added when it runs off the user-interface
// thread, so a plain name proves it ran on that thread.
Journal g_exits;
std::atomic<bool> g_worker_went_on{false};
std::atomic<bool> g_worker_started{false};

void first_exit_callback() {
    g_exits.add(std::string("first") + (on_ui_thread() ? "" : " off ui"));
}
void second_exit_callback() {
    g_exits.add(std::string("second") + (on_ui_thread() ? "" : " off ui"));
}

class LifecycleTest : public ::testing::Test {
protected:
    // The journal and flags are globals shared by all tests, so they are reset before each one.
    void SetUp() override {
        register_test_controls();
        g_exits.clear();
        g_worker_went_on = false;
        g_worker_started = false;
    }

    // Two visible windows; the entry registers the exit callbacks (the first twice), loads both,
    // runs the loop and returns 7.
    static TestApplicationOptions two_windows(std::vector<PropertySetting> first_properties = {}) {
        WindowDecl first = window(first_window, {0, 0, 100, 100}, true, first_properties);
        first.controls.push_back(swatch(focus_taker, {10, 10, 20, 20}, 0xFF00FF00));
        // takes_keys must stay the swatch's last property, because the Esc test finds it through
        // properties.back().
        first.controls.back().properties.push_back({SwatchProperty::takes_keys, 0});
        return {{first, window(second_window, {200, 0, 100, 100}, true)}, [] {
                    initialize_runtime();
                    register_exit_callback(first_exit_callback);
                    register_exit_callback(second_exit_callback);
                    // The first callback is registered a second time, yet the tests expect only
                    // {"first", "second"}, so a duplicate registration adds no extra run.
                    register_exit_callback(first_exit_callback);
                    load_startup_window(first_window);
                    load_window(second_window);
                    run_message_loop();
                    // None of the tests that check the code get 7: each ends through a window
                    // close or through end_program.
                    return 7;
                }};
    }

    static bool loaded(TestApplication& app) {
        return app.wait_until(
            [] { return is_window_loaded(first_window) && is_window_loaded(second_window); });
    }
};

TEST_F(LifecycleTest, DestroyIsPostedUnlessAtOnceAndIgnoresWindowsThatAreNotLoaded) {
    TestApplication app(two_windows());
    ASSERT_TRUE(loaded(app));
    bool loaded_after_posting = false;
    bool loaded_after_at_once = true;
    app.run_on_ui_thread([&] {
        // The destroy is only posted, so within this same task the window still reports as loaded.
        destroy_window(first_window);
        loaded_after_posting = is_window_loaded(first_window);
        destroy_window(second_window, DestroyMode::at_once);
        loaded_after_at_once = is_window_loaded(second_window);
        // The second window is already gone, so this call must have no effect; the posted close of
        // the first window then ends the loop, because no window is left.
        destroy_window(second_window);
    });
    EXPECT_TRUE(loaded_after_posting);
    EXPECT_FALSE(loaded_after_at_once);
    EXPECT_EQ(app.wait_for_exit(), 0);
    EXPECT_FALSE(is_window_loaded(first_window));
}

// A close posted for one opening of a window does not close the next opening.
TEST_F(LifecycleTest, APostedCloseOnlyClosesTheWindowItWasPostedFor) {
    TestApplication app(two_windows());
    ASSERT_TRUE(loaded(app));
    app.run_on_ui_thread([] {
        // The posted close is queued before the at-once destroy and the reload, so it runs after
        // the window has been loaded again.
        destroy_window(second_window);
        destroy_window(second_window, DestroyMode::at_once);
        load_window(second_window);
    });
    app.wait_until_idle();
    EXPECT_TRUE(is_window_loaded(second_window));
}

TEST_F(LifecycleTest, EscClosesTheWindowOnlyWhenNothingElseClaimsIt) {
    struct Case {
        const char* name;
        display::Key key;
        display::Modifiers modifiers;
        int esc_closes;
        bool focused_control_takes_keys;
        bool closes;
    };
    const Case cases[] = {
        {"plain Esc", display::Key::escape, {}, 1, false, true},
        {"Ctrl+Esc", display::Key::escape, {.ctrl = true}, 1, false, false},
        {"Shift+Esc", display::Key::escape, {.shift = true}, 1, false, false},
        {"Alt+Esc", display::Key::escape, {.alt = true}, 1, false, false},
        {"esc_closes off", display::Key::escape, {}, 0, false, false},
        {"focused control takes it", display::Key::escape, {}, 1, true, false},
        {"another key", display::Key::enter, {}, 1, false, false},
    };
    // Each case builds and tears down its own application, so no state carries over from one case
    // to the next.
    for (const Case& c : cases) {
        auto options = two_windows({{WindowProperty::esc_closes, c.esc_closes}});
        options.templates[0].controls[0].properties.back().value =
            int(c.focused_control_takes_keys);
        TestApplication app(options);
        ASSERT_TRUE(loaded(app));
        // The point lies inside the swatch's rect, so the click focuses the swatch before the key
        // arrives.
        app.click(first_window, {15, 15});
        app.press_key(first_window, c.key, c.modifiers);
        EXPECT_EQ(!is_window_loaded(first_window), c.closes) << c.name;
        // The second window stays open in every case, so the program never reaches its end here.
        EXPECT_TRUE(is_window_loaded(second_window)) << c.name;
        EXPECT_FALSE(app.has_exited()) << c.name;
    }
}

// Closing the first window leaves the program running; closing the last one posts a quit with
// code 0, whatever the entry routine returns, and the exit callbacks run once each, in order.
TEST_F(LifecycleTest, TheLastWindowClosedEndsTheLoopWithCodeZero) {
    TestApplication app(two_windows());
    ASSERT_TRUE(loaded(app));
    // Closing the first window must leave the program running and run no exit callbacks.
    app.press_key(first_window, display::Key::escape);
    EXPECT_FALSE(is_window_loaded(first_window));
    EXPECT_FALSE(app.has_exited());
    EXPECT_TRUE(g_exits.entries().empty());
    app.display().system_close(*app.handle(second_window));
    EXPECT_EQ(app.wait_for_exit(), 0);
    EXPECT_EQ(g_exits.entries(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(LifecycleTest, TheLoopReturnsAtOnceWhenNoWindowIsLoaded) {
    // The entry never loads a window, so run_message_loop returns at once; here the exit code is
    // the entry's own 3, and the callbacks still run.
    TestApplication app({{window(first_window, {0, 0, 10, 10}, true)}, [] {
                             register_exit_callback(first_exit_callback);
                             run_message_loop();
                             return 3;
                         }});
    EXPECT_EQ(app.wait_for_exit(), 3);
    EXPECT_EQ(g_exits.entries(), (std::vector<std::string>{"first"}));
}

TEST_F(LifecycleTest, EndProgramOnTheUiThreadRunsTheCallbacksAndEndsWithTheCode) {
    TestApplication app(two_windows());
    ASSERT_TRUE(loaded(app));
    // The post runs end_program on the user-interface thread; the exit code is the 5 passed to it,
    // not the entry's 7.
    app.display().post([] { end_program(5); });
    EXPECT_EQ(app.wait_for_exit(), 5);
    EXPECT_EQ(g_exits.entries(), (std::vector<std::string>{"first", "second"}));
}

// end_program must not return to this worker, so g_worker_went_on stays false. The integer
// argument is not used.
void ending_worker(std::intptr_t) {
    g_worker_started = true;
    end_program(0);
    g_worker_went_on = true;
}

// The worker asks; the user-interface thread runs the callbacks and ends; the worker never
// runs again.
TEST_F(LifecycleTest, EndProgramFromAWorkerIsCarriedOutOnTheUiThread) {
    // The handle is static so that it outlives the worker.
    static std::atomic<ThreadHandle> worker{0};
    auto options = two_windows();
    TestApplication app(options);
    ASSERT_TRUE(loaded(app));
    ASSERT_TRUE(start_thread(ending_worker, worker));
    EXPECT_EQ(app.wait_for_exit(), 0);
    EXPECT_TRUE(g_worker_started);
    EXPECT_EQ(g_exits.entries(), (std::vector<std::string>{"first", "second"}));
    // The pause gives the worker time to set the flag, if end_program had returned to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(g_worker_went_on);
    close_thread_handle(worker);
}

} // namespace
} // namespace runtime::test
