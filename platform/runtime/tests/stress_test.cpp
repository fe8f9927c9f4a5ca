// A worker against the user-interface thread, as the loader runs against the windows: every
// call atomic, in call order, without a round trip each. Built for ThreadSanitizer.

#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"
#include "platform/runtime/with_control.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <thread>

namespace runtime::test {
namespace {

using testing::TestApplication;

constexpr ControlId target{3};
constexpr int writes = 5000;

class StressTest : public ::testing::Test {
protected:
    void SetUp() override { register_test_controls(); }

    // The first window hidden (like the main window while loading), the second one visible.
    TestApplication start() {
        WindowDecl first = window(first_window, {0, 0, 300, 200}, false);
        first.controls.push_back(swatch(target, {0, 0, 50, 50}, 0xFFFF0000));
        first.bindings = {{WindowEvent::moved, [this] {
                               m_moves +=
                                   read_unit_int(first_window, target, CommonProperty::width) >= 0;
                           }}};
        WindowDecl second = window(second_window, {400, 0, 100, 100}, true);
        second.controls.push_back(swatch(target, {0, 0, 100, 16}, 0xFF000000));
        second.controls.back().bindings = {{SwatchEvent::released, [this] { ++m_clicks; }}};
        return TestApplication({{first, second}, [] {
                                    load_startup_window(first_window);
                                    load_window(second_window);
                                    run_message_loop();
                                    return 0;
                                }});
    }

    std::atomic<int> m_moves{0};
    std::atomic<int> m_clicks{0};
};

// While the user-interface thread is held up in a handler, a worker's thousands of writes all
// complete: none of them waits for that thread.
TEST_F(StressTest, WritesNeedNoRoundTripToTheUiThread) {
    TestApplication app = start();
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(second_window); }));
    std::mutex mutex;
    std::condition_variable changed;
    bool ui_thread_held = false;
    bool worker_done = false;
    bool ui_thread_free = false;
    app.display().post([&] {
        std::unique_lock lock(mutex);
        ui_thread_held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return worker_done; });
        ui_thread_free = true;
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return ui_thread_held; });
    lock.unlock();
    std::thread worker([&] {
        for (int i = 0; i < writes; ++i) {
            write_unit_property(first_window, target, CommonProperty::width, i);
            write_unit_property(second_window, target, SwatchProperty::color, std::int32_t(i));
            with_control<Swatch>(first_window, target, [](Swatch&) {});
        }
        std::lock_guard worker_lock(mutex);
        worker_done = true;
        changed.notify_all();
    });
    worker.join();
    // The held task reads these locals until it has let the user-interface thread go.
    lock.lock();
    changed.wait(lock, [&] { return ui_thread_free; });
    lock.unlock();
    EXPECT_EQ(read_unit_int(first_window, target, CommonProperty::width), writes - 1);
    EXPECT_EQ(read_unit_int(second_window, target, SwatchProperty::color), writes - 1);
}

// The worker writes and tests until the user closes the second window with Esc, while the
// user-interface thread handles clicks and moves and raises events; then the worker closes what
// is left of it and shows the first window.
TEST_F(StressTest, AWorkerAndTheUiThreadShareTheWindows) {
    TestApplication app = start();
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(second_window); }));
    std::atomic<int> last{0};
    std::thread worker([&] {
        int i = 0;
        for (; i < writes || (is_window_loaded(second_window) && i < 1000 * writes); ++i) {
            write_unit_property(second_window, target, SwatchProperty::color, std::int32_t(i));
            write_unit_property(first_window, target, CommonProperty::left, i % 100);
            write_unit_property(first_window, ControlId::window, CommonProperty::left, i % 7);
            with_control<Swatch>(first_window, target, [](Swatch& s) { (void)s.rect(); });
        }
        last = i - 1;
        if (is_window_loaded(second_window))
            destroy_window(second_window);
        write_unit_property(first_window, ControlId::window, CommonProperty::visible, 1);
    });
    display::WindowHandle second = *app.handle(second_window);
    for (int i = 0; i < 200; ++i) {
        app.display().click(second, {5 + i % 50, 5});
        app.display().mouse_move(*app.handle(first_window), {i, i});
    }
    EXPECT_TRUE(app.wait_until([&] { return m_clicks >= 100; }));
    app.display().key_down(second, display::Key::escape);
    worker.join();
    app.wait_until_idle();
    EXPECT_FALSE(is_window_loaded(second_window));
    EXPECT_TRUE(is_window_loaded(first_window));
    EXPECT_EQ(read_unit_int(first_window, ControlId::window, CommonProperty::visible), 1);
    EXPECT_EQ(read_unit_int(first_window, target, CommonProperty::left), last % 100);
    EXPECT_GT(m_moves, 0);
    EXPECT_TRUE(app.window_info(first_window)->visible);
}

} // namespace
} // namespace runtime::test
