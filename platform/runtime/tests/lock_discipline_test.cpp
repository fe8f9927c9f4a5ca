// Code that runs under the runtime lock and calls back into the runtime fails at once, loudly,
// in every build, instead of waiting for ever on the lock it holds.

#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/tests/test_forms.h"
#include "platform/runtime/with_control.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

using testing::TestApplication;

constexpr ControlId target{3};

TestApplication start() {
    register_test_controls();
    WindowDecl first = window(first_window, {0, 0, 100, 100}, true);
    first.controls.push_back(swatch(target, {0, 0, 50, 50}, 0xFFFF0000));
    return TestApplication({{first}, [] {
                                load_startup_window(first_window);
                                run_message_loop();
                                return 0;
                            }});
}

// Each public operation, called from a with_control callback on a worker thread.
void reenter_from_callback(void (*reentry)()) {
    TestApplication app = start();
    if (!app.wait_until([] { return is_window_loaded(first_window); }))
        return;
    with_control<Swatch>(first_window, target, [reentry](Swatch&) { reentry(); });
}

TEST(LockDisciplineDeathTest, ACallbackThatReentersTheRuntimeFailsInsteadOfHanging) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* operation;
        void (*reentry)();
    };
    const Case cases[] = {
        {"is_window_loaded", [] { is_window_loaded(first_window); }},
        {"read_property", [] { read_unit_int(first_window, target, CommonProperty::width); }},
        {"write_property",
         [] { write_unit_property(first_window, target, CommonProperty::width, 1); }},
        {"visit_control", [] { with_control<Swatch>(first_window, target, [](Swatch&) {}); }},
        {"destroy_window", [] { destroy_window(first_window); }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(reenter_from_callback(c.reentry),
                     std::string(c.operation) + ": called while this thread holds the runtime lock")
            << c.operation;
}

} // namespace
} // namespace runtime::test
