#pragma once

// The lock over the runtime's one model. Each thread knows whether it holds it, so that misuse
// fails at once and says so: a public operation entered while the calling thread already holds
// the lock (a control's code or a with_control callback calling back into the runtime) would
// otherwise wait for ever on itself. Functions that need the lock take the lock as a parameter.

#include <mutex>

namespace runtime {

class RuntimeLock {
public:
    // Takes the lock.
    explicit RuntimeLock(std::mutex& mutex);
    ~RuntimeLock();
    RuntimeLock(const RuntimeLock&) = delete;
    RuntimeLock& operator=(const RuntimeLock&) = delete;

    void lock();
    void unlock();
    bool owns_lock() const { return m_owns; }

private:
    std::mutex& m_mutex;
    bool m_owns = false;
};

bool this_thread_holds_runtime_lock();

// Ends the program with a message naming `operation` when the calling thread holds the lock.
// Checked in every build: the alternative is a silent hang.
void require_runtime_lock_free(const char* operation);

} // namespace runtime
