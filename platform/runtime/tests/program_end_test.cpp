// The production program end: the exit callbacks, then the process ends with the code.

#include "platform/display/headless/headless_driver.h"
#include "platform/runtime/tests/test_forms.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace runtime::test {
namespace {

void report_exit() {
    std::fputs("exit callback ran\n", stderr);
}

void end_from_worker(std::intptr_t code) {
    end_program(int(code));
}

// Runs an application in the exit_process mode whose loop is ended by `ender`, posted to the
// user-interface thread once the window is up.
void run_until_ended(void (*ender)()) {
    display::HeadlessDriver driver;
    Application application;
    application.templates = {window(first_window, {0, 0, 10, 10}, true)};
    application.display = &driver;
    application.entry = [&] {
        register_exit_callback(report_exit);
        register_exit_callback(report_exit);
        load_startup_window(first_window);
        driver.post(ender);
        run_message_loop();
        return 9;
    };
    application_main(application);
}

class ProgramEndTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgramEndTest, EndingOnTheUiThreadExitsWithTheCodeAfterTheCallbacks) {
    EXPECT_EXIT(run_until_ended([] { end_program(3); }), ::testing::ExitedWithCode(3),
                "^exit callback ran\n$");
}

TEST_F(ProgramEndTest, EndingFromAWorkerExitsOnTheUiThread) {
    EXPECT_EXIT(run_until_ended([] {
                    static std::atomic<ThreadHandle> worker{0};
                    start_thread(end_from_worker, 4, worker);
                }),
                ::testing::ExitedWithCode(4), "^exit callback ran\n$");
}

// do_events dispatches what is pending on the user-interface thread and does nothing elsewhere.
TEST(DoEvents, DispatchesOnlyOnTheUiThread) {
    display::HeadlessDriver driver;
    Application application;
    application.display = &driver;
    application.end_mode = ProgramEndMode::return_from_main;
    bool ran = false;
    bool ran_after_worker_call = true;
    application.entry = [&] {
        driver.post([&] { ran = true; });
        std::thread([] { text::do_events(); }).join();
        ran_after_worker_call = ran;
        text::do_events();
        return 0;
    };
    EXPECT_EQ(application_main(application), 0);
    EXPECT_FALSE(ran_after_worker_call);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace runtime::test
