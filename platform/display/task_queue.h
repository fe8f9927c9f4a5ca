#pragma once

// The user-interface thread's queue: tasks posted from any thread and the input and window
// notifications of the display, taken one at a time in the order in which they arrived.
// `wake` tells the thread's event loop that there is work; it runs after each push, outside
// the lock, and must itself be safe to call from any thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace display {

class TaskQueue {
public:
    using Task = std::function<void()>;

    explicit TaskQueue(std::function<void()> wake);

    void push(Task task);
    std::optional<Task> pop();
    std::size_t size() const;

    // Runs the tasks queued when the batch begins, one at a time, so that a nested loop inside a
    // task takes the next ones; stops before a task once `keep_going` says no.
    void run_batch(const std::function<bool()>& keep_going,
                   const std::function<void(const Task&)>& run);

private:
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::deque<Task> m_tasks;
};

} // namespace display
