/*
 * Runs application_main on its own thread, wired to the headless driver and the recording shell,
 * and publishes its result through a promise. The test thread polls that result. The waits poll
 * their conditions about every millisecond. Each input helper looks up the window's handle,
 * injects through the driver and then waits until the user-interface queue is drained, so it
 * returns after the input was handled. The destructor posts end_program while the program still
 * runs, then joins the thread.
 */
#include "platform/runtime/testing/test_application.h"

#include "platform/runtime/application.h"
#include "platform/runtime/windows.h"

namespace runtime::testing {

TestApplication::TestApplication(TestApplicationOptions options) {
    // The monitors are set before the thread starts, so the program sees its screen from its first
    // step.
    m_display.set_monitors(options.monitors);
    // The shared future is taken before the thread can set the promise. Because it is shared,
    // has_exited and wait_for_exit can read it any number of times.
    m_exit = m_exit_promise.get_future().share();
    // The thread uses this object's members; the destructor's join keeps them alive until
    // application_main has returned.
    m_ui_thread = std::thread([this, options = std::move(options)] {
        Application application;
        application.templates = options.templates;
        application.entry = options.entry;
        application.display = &m_display;
        application.shell = &m_shell;
        application.end_mode = ProgramEndMode::return_from_main;
        // The promise is set only once application_main returns, which is what has_exited and
        // wait_for_exit watch.
        m_exit_promise.set_value(application_main(application));
    });
}

TestApplication::~TestApplication() {
    // Without this post, join would wait for a program that never ends.
    if (!has_exited())
        m_display.post([] { end_program(0); });
    m_ui_thread.join();
}

bool TestApplication::wait_until(const std::function<bool()>& condition,
                                 std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a zero timeout.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// An application that has ended is idle for good.
bool TestApplication::wait_until_idle(std::chrono::milliseconds timeout) {
    // Each try waits at most 1 ms on the driver, so a program that has ended is noticed between
    // tries.
    return wait_until([&] { return m_display.wait_until_idle(1ms) || has_exited(); }, timeout);
}

std::optional<int> TestApplication::wait_for_exit(std::chrono::milliseconds timeout) {
    // A timeout gives nullopt; once the result is ready, it can be got again because the future is
    // shared.
    if (m_exit.wait_for(timeout) != std::future_status::ready)
        return std::nullopt;
    return m_exit.get();
}

bool TestApplication::has_exited() const {
    // A zero wait reads readiness without blocking.
    return m_exit.wait_for(0s) == std::future_status::ready;
}

std::optional<display::WindowHandle> TestApplication::handle(WindowId window) const {
    return window_display_handle(window);
}

std::optional<display::HeadlessWindowInfo> TestApplication::window_info(WindowId window) const {
    auto h = handle(window);
    // A window that is not loaded has no handle, and so no info.
    return h ? m_display.window_info(*h) : std::nullopt;
}

std::optional<gfx::Bitmap> TestApplication::pixels(WindowId window) {
    auto h = handle(window);
    if (!h)
        return std::nullopt;
    // Waiting first lets queued repaints finish before the pixels are read.
    wait_until_idle();
    return m_display.window_pixels(*h);
}

bool TestApplication::save_png(WindowId window, const std::filesystem::path& path) {
    auto h = handle(window);
    if (!h)
        return false;
    wait_until_idle();
    return m_display.save_png(*h, path);
}

namespace {

// The shared path of every input helper: false without a handle; otherwise inject, then wait until
// the input has been handled.
template <typename Inject>
bool inject(TestApplication& app, WindowId window, Inject inject) {
    auto h = app.handle(window);
    if (!h)
        return false;
    inject(*h);
    app.wait_until_idle();
    return true;
}

} // namespace

bool TestApplication::press_key(WindowId window, display::Key key, display::Modifiers modifiers) {
    // The lambda runs inside inject before this call returns, so capturing the arguments by
    // reference is enough.
    return inject(*this, window, [&](auto h) { m_display.key_down(h, key, modifiers); });
}

bool TestApplication::click(WindowId window, gfx::Point at, display::MouseButton button) {
    return inject(*this, window, [&](auto h) { m_display.click(h, at, button); });
}

bool TestApplication::double_click(WindowId window, gfx::Point at) {
    return inject(*this, window, [&](auto h) { m_display.double_click(h, at); });
}

bool TestApplication::mouse_press(WindowId window, gfx::Point at, display::MouseButton button) {
    return inject(*this, window, [&](auto h) { m_display.mouse_press(h, at, button); });
}

bool TestApplication::mouse_release(WindowId window, gfx::Point at, display::MouseButton button) {
    return inject(*this, window, [&](auto h) { m_display.mouse_release(h, at, button); });
}

bool TestApplication::mouse_move(WindowId window, gfx::Point at) {
    return inject(*this, window, [&](auto h) { m_display.mouse_move(h, at); });
}

bool TestApplication::mouse_wheel(WindowId window, gfx::Point at, int delta) {
    return inject(*this, window, [&](auto h) { m_display.mouse_wheel(h, at, delta); });
}

void TestApplication::run_on_ui_thread(std::function<void()> task) {
    // The promise lives on this stack frame. The posted task may refer to it because this function
    // waits for it before returning.
    std::promise<void> done;
    auto ran = done.get_future();
    m_display.post([&] {
        // The promise is set by a destructor, so the wait also ends when task throws and the stack
        // unwinds.
        struct Signal {
            std::promise<void>& done;
            ~Signal() { done.set_value(); }
        } signal{done};
        task();
    });
    ran.wait();
}

void TestApplication::advance_clock(std::chrono::milliseconds by) {
    // Timers that fall due within `by` are queued on the user-interface thread; the wait lets
    // their handlers finish before this returns.
    m_display.advance_clock(by);
    wait_until_idle();
}

} // namespace runtime::testing
