// Message boxes: modal for the caller, while the user-interface thread goes on.

#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"

#include <atomic>
#include <gtest/gtest.h>

namespace runtime::test {
namespace {

using testing::TestApplication;

std::atomic<int> g_answer{-1};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { g_answer = -1; }

    static TestApplication start() {
        return TestApplication({{window(first_window, {0, 0, 100, 100}, true),
                                 window(second_window, {200, 0, 100, 100}, true)},
                                [] {
                                    load_startup_window(first_window);
                                    load_window(second_window);
                                    run_message_loop();
                                    return 0;
                                }});
    }
};

void close_then_ask(std::intptr_t) {
    destroy_window(first_window);
    g_answer = message_box("\xC7\xEB", message_box_error); // 请
}

// The worker's sequence on the outside-Steam ending: a posted close, then the box. The close
// takes effect while the box is up, and the worker waits for the answer.
TEST_F(MessageBoxTest, AWorkersBoxLeavesTheUiThreadRunning) {
    TestApplication app = start();
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(second_window); }));
    static std::atomic<ThreadHandle> worker{0};
    ASSERT_TRUE(start_thread(close_then_ask, worker));
    auto box = app.display().wait_for_message_box(std::chrono::seconds(5));
    ASSERT_TRUE(box);
    // The texts reach the display as UTF-8, the style as the error icon.
    EXPECT_EQ(box->text, "请");
    EXPECT_EQ(box->caption, "信息：");
    EXPECT_EQ(box->icon, display::MessageBoxIcon::error);
    EXPECT_EQ(box->owner, display::no_window);
    EXPECT_TRUE(app.wait_until([] { return !is_window_loaded(first_window); }));
    app.press_key(second_window, display::Key::escape);
    EXPECT_FALSE(is_window_loaded(second_window));
    EXPECT_EQ(g_answer, -1);
    EXPECT_TRUE(app.display().answer_message_box());
    EXPECT_TRUE(TestApplication::wait_until([] { return g_answer == 1; }));
    EXPECT_EQ(app.wait_for_exit(), 0);
    close_thread_handle(worker);
}

// On the user-interface thread the box runs a nested loop: input to other windows goes on.
TEST_F(MessageBoxTest, ABoxOnTheUiThreadKeepsDispatching) {
    TestApplication app = start();
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(second_window); }));
    app.display().post(
        [] { g_answer = message_box("x", message_box_ok, text::Text("caption"), first_window); });
    auto box = app.display().wait_for_message_box(std::chrono::seconds(5));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "caption");
    EXPECT_EQ(box->icon, display::MessageBoxIcon::none);
    EXPECT_EQ(box->owner, *app.handle(first_window));
    app.press_key(second_window, display::Key::escape);
    EXPECT_FALSE(is_window_loaded(second_window));
    app.display().answer_message_box();
    EXPECT_TRUE(TestApplication::wait_until([] { return g_answer == 1; }));
}

} // namespace
} // namespace runtime::test
