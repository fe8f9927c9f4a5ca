/*
 * Runs the main loop, posted tasks and timers on the user-interface thread. Posted tasks reach the
 * loop through a custom event source whose prepare and check ask the driver whether its queue
 * holds anything. The queue's wake-up callback wakes the main context whenever a task is pushed.
 * Each task and tick runs through run_guarded, which keeps the first exception that escapes and
 * wakes the loop. After that, run(), dispatch_pending() and the nested loops stop, and the
 * exception is rethrown to their caller.
 */
#include "platform/display/gtk/gtk_display.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace display {

namespace {

// A timer of 0 ms or a flood of input must not hold dispatch_pending() forever.
constexpr int max_dispatch_rounds = 256;

// The user-interface thread's queue as an event source of the main loop. It may recurse, so
// that posted tasks keep running while a task runs a nested loop (a modal box).
struct QueueSource {
    // GSource must come first: g_source_new allocates sizeof(QueueSource), and the callbacks cast
    // the GSource pointer back to reach driver.
    GSource base;
    GtkDriver* driver;
};

// Owned by the timeout source and freed through free_timer_ref when the source goes; it names the
// timer by id, so the source never holds a Timer that the map has dropped.
struct TimerRef {
    GtkDriver* driver;
    TimerId timer;
};

gboolean timer_source(gpointer data) {
    auto* ref = static_cast<TimerRef*>(data);
    ref->driver->on_timer(ref->timer);
    return G_SOURCE_CONTINUE; // stop_timer() removes the source
}

void free_timer_ref(gpointer data) {
    delete static_cast<TimerRef*>(data);
}

// A timeout of -1 sets no deadline from this source, so the loop may sleep; the source is ready
// exactly while the queue holds a task.
gboolean queue_prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return reinterpret_cast<QueueSource*>(source)->driver->has_queued();
}

gboolean queue_check(GSource* source) {
    return reinterpret_cast<QueueSource*>(source)->driver->has_queued();
}

gboolean queue_dispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<QueueSource*>(source)->driver->run_queued();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs queue_source_funcs = {queue_prepare, queue_check, queue_dispatch,
                                   nullptr,       nullptr,     nullptr};

} // namespace

GtkDriver::GtkDriver() {
    m_queue_source = g_source_new(&queue_source_funcs, sizeof(QueueSource));
    reinterpret_cast<QueueSource*>(m_queue_source)->driver = this;
    g_source_set_priority(m_queue_source, G_PRIORITY_DEFAULT);
    // Without recursion the source stays blocked during its own dispatch, and a task that runs a
    // nested loop would never see the tasks posted meanwhile.
    g_source_set_can_recurse(m_queue_source, TRUE);
    g_source_attach(m_queue_source, nullptr);
}

GtkDriver::~GtkDriver() {
    for (auto& [id, timer] : m_timers)
        g_source_remove(timer->source);
    g_source_destroy(m_queue_source);
    g_source_unref(m_queue_source);
    if (!m_closed)
        destroy_all();
}

TimerId GtkDriver::start_timer(std::chrono::milliseconds interval, std::function<void()> tick) {
    TimerId id = m_next_timer++;
    auto timer = std::make_shared<Timer>();
    timer->tick = std::move(tick);
    // A negative interval is clamped to 0 ms first, because casting it to guint would wrap it to a
    // huge delay.
    timer->source =
        g_timeout_add_full(G_PRIORITY_DEFAULT, guint(std::max<long long>(interval.count(), 0)),
                           timer_source, new TimerRef{this, id}, free_timer_ref);
    m_timers.emplace(id, std::move(timer));
    return id;
}

void GtkDriver::stop_timer(TimerId id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    g_source_remove(found->second->source);
    m_timers.erase(found);
}

void GtkDriver::on_timer(TimerId id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    // The tick may stop its own timer: keep it alive until it returns.
    std::shared_ptr<Timer> timer = found->second;
    run_guarded(timer->tick);
}

void GtkDriver::run() {
    assert(on_ui_thread());
    // quit() and run_guarded() both wake the context, so a blocking iteration returns and the
    // flags are checked again.
    while (!m_quit && !m_unwinding)
        g_main_context_iteration(nullptr, TRUE);
    m_quit = false;
    rethrow_pending();
}

void GtkDriver::quit() {
    m_quit = true;
    g_main_context_wakeup(nullptr);
}

void GtkDriver::dispatch_pending() {
    for (int round = 0; round < max_dispatch_rounds && !m_unwinding; ++round) {
        if (!g_main_context_iteration(nullptr, FALSE))
            break;
    }
    rethrow_pending();
}

void GtkDriver::run_queued() {
    m_queue.run_batch([this] { return !m_unwinding; },
                      [this](const TaskQueue::Task& task) { run_guarded(task); });
}

void GtkDriver::run_guarded(const std::function<void()>& call) {
    if (m_unwinding)
        return;
    try {
        call();
    } catch (...) {
        m_unwinding = std::current_exception();
        g_main_context_wakeup(nullptr);
    }
}

void GtkDriver::rethrow_pending() {
    if (m_unwinding)
        std::rethrow_exception(std::exchange(m_unwinding, nullptr));
}

void GtkDriver::deliver(WindowHandle handle, std::function<void(Listener&)> call) {
    // The window is looked up again when the task runs. A report for a window destroyed meanwhile
    // is dropped, and so is one that comes before any listener is set.
    m_queue.push([this, handle, call = std::move(call)] {
        if (m_listener && find(handle))
            call(*m_listener);
    });
}

} // namespace display
