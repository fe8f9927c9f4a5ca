#include "platform/display/task_queue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace display {
namespace {

// Tasks from several threads all arrive, each thread's in its own order, and every push wakes
// the taker.
TEST(TaskQueue, KeepsEachThreadsOrderAndWakesForEveryTask) {
    std::atomic<int> wakes = 0;
    TaskQueue queue([&] { ++wakes; });
    constexpr int threads = 4;
    constexpr int per_thread = 500;
    std::vector<std::vector<int>> seen(threads);
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i)
                queue.push([&seen, t, i] { seen[t].push_back(i); });
        });
    int taken = 0;
    while (taken < threads * per_thread) {
        if (auto task = queue.pop()) {
            (*task)();
            ++taken;
        }
    }
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(wakes, threads * per_thread);
    EXPECT_EQ(queue.size(), 0u);
    for (const auto& values : seen) {
        ASSERT_EQ(values.size(), std::size_t(per_thread));
        for (int i = 0; i < per_thread; ++i)
            EXPECT_EQ(values[i], i);
    }
}

// A batch runs only what was queued when it began, and stops before a task once told to, leaving
// the rest for the next batch.
TEST(TaskQueue, ABatchRunsWhatWasQueuedWhenItBeganUntilToldToStop) {
    TaskQueue queue([] {});
    std::vector<int> ran;
    bool stop = false;
    queue.push([&] {
        ran.push_back(1);
        queue.push([&] { ran.push_back(3); });
    });
    queue.push([&] {
        ran.push_back(2);
        stop = true;
    });
    queue.push([&] { ran.push_back(4); });
    auto run = [](const TaskQueue::Task& task) { task(); };
    queue.run_batch([&] { return !stop; }, run);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    stop = false;
    queue.run_batch([&] { return !stop; }, run);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(queue.size(), 0u);
}

} // namespace
} // namespace display
