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

private:
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::deque<Task> m_tasks;
};

} // namespace display
