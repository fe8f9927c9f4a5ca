/*
 * Checks that shell_execute, called on the user-interface thread, hands each name to the test
 * application's opener unchanged and in call order, an empty one included.
 */
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

TEST(ShellExecute, HandsTheNameToTheApplicationsOpenerAsGiven) {
    testing::TestApplication app({{window(first_window, {0, 0, 10, 10}, true)}, [] {
                                      load_startup_window(first_window);
                                      run_message_loop();
                                      return 0;
                                  }});
    ASSERT_TRUE(app.wait_until([] { return is_window_loaded(first_window); }));
    app.run_on_ui_thread([] {
        shell_execute(ShellOperation::open, "Z:\\v\\a.mp4");
        // An empty name is still passed on as a request.
        shell_execute(ShellOperation::open, "");
    });
    EXPECT_EQ(app.shell().requests(), (std::vector<text::Text>{"Z:\\v\\a.mp4", ""}));
}

} // namespace
} // namespace runtime::test
