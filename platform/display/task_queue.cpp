/*
 * Holds tasks in a mutex-guarded deque taken first in, first out, and calls wake after every push.
 */
#include "platform/display/task_queue.h"

#include <utility>

namespace display {

TaskQueue::TaskQueue(std::function<void()> wake) : m_wake(std::move(wake)) {}

void TaskQueue::push(Task task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // Wake runs after the lock is released, so a woken taker does not block on this mutex.
    m_wake();
}

std::optional<TaskQueue::Task> TaskQueue::pop() {
    std::lock_guard lock(m_mutex);
    if (m_tasks.empty())
        return std::nullopt;
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    return task;
}

std::size_t TaskQueue::size() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

void TaskQueue::run_batch(const std::function<bool()>& keep_going,
                          const std::function<void(const Task&)>& run) {
    // due is fixed at the start, so tasks pushed during the batch wait for the next one; a nested
    // loop may already have popped queued tasks, hence the empty check.
    for (std::size_t due = size(); due > 0 && keep_going(); --due) {
        std::optional<Task> task = pop();
        if (!task)
            break;
        run(*task);
    }
}

} // namespace display
