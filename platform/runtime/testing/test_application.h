#pragma once

// Runs an application on the headless display for a test: application_main() on a thread of its
// own (the user-interface thread) in the return_from_main end mode, with a recording shell. The
// test thread drives it through the headless driver and reads properties directly (the
// runtime's operations are safe from any thread).
//
//     TestApplication app({.templates = {my_window()}, .entry = [] {
//         runtime::initialize_runtime();
//         runtime::load_startup_window(MyWindow);
//         runtime::run_message_loop();
//         return 0;
//     }});
//     ASSERT_TRUE(app.wait_until([] { return runtime::is_window_loaded(MyWindow); }));
//     app.press_key(MyWindow, display::Key::escape);
//     EXPECT_EQ(app.wait_for_exit(), 0);
//
// The destructor ends a program that is still running (end_program with code 0 posted to the
// user-interface thread, the exit callbacks included) and waits for application_main().

#include "platform/display/headless/headless_driver.h"
#include "platform/runtime/declaration.h"
#include "platform/runtime/ids.h"
#include "platform/runtime/testing/recording_shell.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace runtime::testing {

using namespace std::chrono_literals;

struct TestApplicationOptions {
    std::vector<WindowDecl> templates;
    std::function<int()> entry;
    // The headless screen: the primary monitor first.
    std::vector<display::Monitor> monitors = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    };
};

class TestApplication {
public:
    explicit TestApplication(TestApplicationOptions options);
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    display::HeadlessDriver& display() { return m_display; }
    RecordingShell& shell() { return m_shell; }

    // The waits end as soon as what they wait for holds; the bounds only end a run that hangs,
    // also on a busy machine or under an emulator.
    static constexpr std::chrono::milliseconds hang_bound = 60s;

    // Polls `condition` until it holds; false after `timeout`.
    static bool wait_until(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout = hang_bound);
    // Everything queued for the user-interface thread so far has been handled, or the
    // application has ended.
    bool wait_until_idle(std::chrono::milliseconds timeout = hang_bound);

    // application_main()'s result once it has returned; nothing after `timeout`.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = hang_bound);
    bool has_exited() const;

    // The display's view of a loaded window.
    std::optional<display::WindowHandle> handle(WindowId window) const;
    std::optional<display::HeadlessWindowInfo> window_info(WindowId window) const;
    std::optional<gfx::Bitmap> pixels(WindowId window);
    bool save_png(WindowId window, const std::filesystem::path& path);

    // Input to a loaded window (client coordinates), handled by the user-interface thread; each
    // returns once it has been handled. False when the window is not loaded.
    bool press_key(WindowId window, display::Key key, display::Modifiers modifiers = {});
    bool click(WindowId window, gfx::Point at,
               display::MouseButton button = display::MouseButton::left);
    bool double_click(WindowId window, gfx::Point at);
    bool mouse_press(WindowId window, gfx::Point at,
                     display::MouseButton button = display::MouseButton::left);
    bool mouse_release(WindowId window, gfx::Point at,
                       display::MouseButton button = display::MouseButton::left);
    bool mouse_move(WindowId window, gfx::Point at);
    bool mouse_wheel(WindowId window, gfx::Point at, int delta);

    // Runs `task` on the user-interface thread and returns once it has run (as an event handler
    // would run: without the runtime lock held).
    void run_on_ui_thread(std::function<void()> task);

    // Moves the manual clock on and waits until the timers that fell due have run.
    void advance_clock(std::chrono::milliseconds by);

private:
    display::HeadlessDriver m_display;
    RecordingShell m_shell;
    std::promise<int> m_exit_promise;
    std::shared_future<int> m_exit;
    std::thread m_ui_thread;
};

} // namespace runtime::testing
