#include "platform/runtime/threads.h"

#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace runtime {
namespace {

bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

constexpr int thread_count = 64;
std::array<std::atomic<ThreadHandle>, thread_count> g_handles{};
std::array<std::atomic<ThreadHandle>, thread_count> g_seen{};

void read_own_handle(std::intptr_t index) {
    g_seen[index] = g_handles[index].load() | 1u << 31;
}

TEST(Threads, EachThreadFindsItsHandleStored) {
    for (int i = 0; i < thread_count; ++i)
        ASSERT_TRUE(start_thread(read_own_handle, i, g_handles[i]));
    for (int i = 0; i < thread_count; ++i) {
        ASSERT_TRUE(eventually([i] { return g_seen[i] != 0; }));
        EXPECT_NE(g_handles[i], 0u);
        EXPECT_EQ(g_seen[i], g_handles[i] | 1u << 31);
    }
    for (int i = 0; i < thread_count; ++i) {
        EXPECT_TRUE(close_thread_handle(g_handles[i]));
        EXPECT_FALSE(close_thread_handle(g_handles[i]));
    }
}

// A worker that reaches its end before the handle is stored reads 0: both calls fail then.
TEST(Threads, HandlesThatAreNotValidAreRefused) {
    for (ThreadHandle handle : {0u, 1u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(close_thread_handle(handle));
        EXPECT_FALSE(terminate_thread(handle));
    }
}

std::atomic<ThreadHandle> g_self{0};
std::atomic<bool> g_unwound{false};
std::atomic<bool> g_went_on{false};

void terminate_self(std::intptr_t) {
    struct Unwind {
        ~Unwind() { g_unwound = true; }
    } unwind;
    terminate_thread(g_self.load());
    g_went_on = true;
}

TEST(Threads, AThreadTerminatingItselfEndsAtOnce) {
    ASSERT_TRUE(start_thread(terminate_self, g_self));
    ASSERT_TRUE(eventually([] { return terminate_thread(g_self) == false; }));
    EXPECT_FALSE(g_went_on);
#ifndef _WIN32 // Ending a thread unwinds its stack only with this system's C library.
    EXPECT_TRUE(g_unwound);
#endif
    // The handle stays valid until it is closed.
    EXPECT_TRUE(close_thread_handle(g_self));
}

// ThreadSanitizer does not follow the locks taken while a cancelled thread unwinds, so this
// one case stays out of its build.
#ifndef __SANITIZE_THREAD__
std::atomic<ThreadHandle> g_sleeper{0};

void sleep_forever(std::intptr_t) {
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(Threads, TerminatingAnotherThreadEndsItAtItsNextWait) {
    ASSERT_TRUE(start_thread(sleep_forever, g_sleeper));
    EXPECT_TRUE(terminate_thread(g_sleeper));
    EXPECT_TRUE(eventually([] { return terminate_thread(g_sleeper) == false; }));
    EXPECT_TRUE(close_thread_handle(g_sleeper));
}
#endif

} // namespace
} // namespace runtime
