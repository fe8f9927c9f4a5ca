/*
 * Pairs a mutex with a thread-local flag, so each thread knows whether it holds the runtime lock.
 * Taking the lock again on the same thread ends the program with a message instead of blocking.
 */
#include "platform/runtime/runtime_lock.h"

#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

// One flag per thread, shared by every RuntimeLock.
thread_local bool t_holds_lock = false;

} // namespace

RuntimeLock::RuntimeLock(std::mutex& mutex) : m_mutex(mutex) {
    lock();
}

RuntimeLock::~RuntimeLock() {
    // After an explicit unlock() this is false, so the mutex is not released twice.
    if (m_owns)
        unlock();
}

void RuntimeLock::lock() {
    // This check comes before the mutex is taken, because a holding thread would otherwise wait on
    // itself for ever.
    require_runtime_lock_free("RuntimeLock::lock");
    m_mutex.lock();
    m_owns = true;
    t_holds_lock = true;
}

void RuntimeLock::unlock() {
    t_holds_lock = false;
    m_owns = false;
    m_mutex.unlock();
}

bool this_thread_holds_runtime_lock() {
    return t_holds_lock;
}

void require_runtime_lock_free(const char* operation) {
    if (!t_holds_lock)
        return;
    std::fprintf(stderr,
                 "%s: called while this thread holds the runtime lock (a callback that runs under "
                 "the lock called back into the runtime)\n",
                 operation);
    std::abort();
}

} // namespace runtime
