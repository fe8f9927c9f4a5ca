#include "platform/display/win32/win32_display.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace display {

namespace {

// A timer of the shortest interval or a flood of input must not hold dispatch_pending() forever.
constexpr int max_dispatch_rounds = 256;

} // namespace

void Win32Driver::wake() {
    if (!m_wake_posted.exchange(true))
        PostMessageW(m_task_window, WM_APP, 0, 0);
}

// What is queued during a batch waits for the next wake message.
void Win32Driver::run_queued() {
    m_wake_posted = false;
    m_queue.run_batch([this] { return !m_unwinding; },
                      [this](const TaskQueue::Task& task) { run_guarded(task); });
    if (m_queue.size() > 0)
        wake();
}

// Input, painting and timers come before posted tasks: a worker that posts without pause must
// not keep a key press, a repaint or the animation waiting, as the system's own order would.
bool Win32Driver::next_message(MSG& message, bool wait) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT))
        return true;
    if (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        return true;
    if (!wait)
        return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT;
    return GetMessageW(&message, nullptr, 0, 0) > 0;
}

void Win32Driver::run() {
    assert(on_ui_thread());
    MSG message;
    while (!m_quit && !m_unwinding && next_message(message, true)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    m_quit = false;
    rethrow_pending();
}

void Win32Driver::quit() {
    m_quit = true;
}

void Win32Driver::dispatch_pending() {
    MSG message;
    for (int round = 0; round < max_dispatch_rounds && !m_unwinding; ++round) {
        if (!next_message(message, false))
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    rethrow_pending();
}

TimerId Win32Driver::start_timer(std::chrono::milliseconds interval, std::function<void()> tick) {
    TimerId id = m_next_timer++;
    auto timer = std::make_shared<Timer>();
    timer->tick = std::move(tick);
    auto milliseconds =
        UINT(std::clamp<long long>(interval.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    SetTimer(m_task_window, id, milliseconds, nullptr);
    m_timers.emplace(id, std::move(timer));
    return id;
}

void Win32Driver::stop_timer(TimerId id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    KillTimer(m_task_window, id);
    m_timers.erase(found);
}

void Win32Driver::on_timer(UINT_PTR id) {
    auto found = m_timers.find(TimerId(id));
    if (found == m_timers.end())
        return;
    // The tick may stop its own timer: keep it alive until it returns.
    std::shared_ptr<Timer> timer = found->second;
    run_guarded(timer->tick);
}

void Win32Driver::run_guarded(const std::function<void()>& call) {
    if (m_unwinding)
        return;
    try {
        call();
    } catch (...) {
        m_unwinding = std::current_exception();
    }
}

void Win32Driver::rethrow_pending() {
    if (m_unwinding)
        std::rethrow_exception(std::exchange(m_unwinding, nullptr));
}

} // namespace display
