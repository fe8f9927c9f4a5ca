#include "platform/runtime/thread_table.h"
#include "platform/runtime/threads.h"

#include <mutex>
#include <process.h>
#include <windows.h>

namespace runtime {

namespace {

// A handle names one of the system's thread handles, which keeps the thread object, and so
// tells whether the thread has ended, until it is closed.
using Threads = ThreadTable<HANDLE>;

Threads& table() {
    static Threads* instance = new Threads();
    return *instance;
}

constexpr unsigned terminated_exit_code = 0xFFFFFFFF;

struct Start {
    ThreadRoutine routine;
    std::intptr_t argument;
};

// Ending a thread here does not unwind its stack, so the thread keeps nothing on the heap.
unsigned __stdcall thread_main(void* raw) {
    Start start = *static_cast<Start*>(raw);
    delete static_cast<Start*>(raw);
    start.routine(start.argument);
    return 0;
}

bool has_ended(HANDLE thread) {
    return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
}

} // namespace

bool start_thread(ThreadRoutine routine, std::intptr_t argument,
                  std::atomic<ThreadHandle>& handle) {
    Threads& t = table();
    std::lock_guard lock(t.mutex);
    ThreadHandle id = t.allocate();
    // Stored before the thread exists, so the thread finds its handle there.
    handle.store(id, std::memory_order_release);
    auto* start = new Start{routine, argument};
    auto thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &thread_main, start, 0, nullptr));
    if (!thread) {
        delete start;
        handle.store(0, std::memory_order_release);
        return false;
    }
    t.threads[id] = thread;
    return true;
}

bool start_thread(ThreadRoutine routine, std::atomic<ThreadHandle>& handle) {
    return start_thread(routine, 0, handle);
}

bool close_thread_handle(ThreadHandle handle) {
    Threads& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.threads.find(handle);
    if (it == t.threads.end())
        return false;
    CloseHandle(it->second);
    t.threads.erase(it);
    return true;
}

// The system ends another thread at once, wherever it is, as its own TerminateThread does.
bool terminate_thread(ThreadHandle handle) {
    Threads& t = table();
    std::unique_lock lock(t.mutex);
    auto it = t.threads.find(handle);
    if (it == t.threads.end() || has_ended(it->second))
        return false;
    HANDLE thread = it->second;
    if (GetThreadId(thread) == GetCurrentThreadId()) {
        lock.unlock();
        _endthreadex(terminated_exit_code);
    }
    return TerminateThread(thread, terminated_exit_code) != 0;
}

} // namespace runtime
