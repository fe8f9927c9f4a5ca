#include "platform/runtime/threads.h"

#include "platform/runtime/thread_table.h"

#include <memory>
#include <mutex>
#include <pthread.h>

namespace runtime {

namespace {

struct ThreadRecord {
    pthread_t thread{};
    bool finished = false; // guarded by the table's mutex
};

using Threads = ThreadTable<std::shared_ptr<ThreadRecord>>;

Threads& table() {
    static Threads* instance = new Threads();
    return *instance;
}

struct Start {
    ThreadRoutine routine;
    std::intptr_t argument;
    std::shared_ptr<ThreadRecord> record;
};

void* thread_main(void* raw) {
    std::unique_ptr<Start> start(static_cast<Start*>(raw));
    // Also runs when the thread is terminated: the stack unwinds through it.
    struct MarkFinished {
        ThreadRecord& record;
        ~MarkFinished() {
            std::lock_guard lock(table().mutex);
            record.finished = true;
        }
    } mark{*start->record};
    start->routine(start->argument);
    return nullptr;
}

} // namespace

bool start_thread(ThreadRoutine routine, std::intptr_t argument,
                  std::atomic<ThreadHandle>& handle) {
    Threads& t = table();
    std::lock_guard lock(t.mutex);
    ThreadHandle id = t.allocate();
    auto record = std::make_shared<ThreadRecord>();
    // Stored before the thread exists, so the thread finds its handle there.
    handle.store(id, std::memory_order_release);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* start = new Start{routine, argument, record};
    int failed = pthread_create(&record->thread, &attributes, &thread_main, start);
    pthread_attr_destroy(&attributes);
    if (failed) {
        delete start;
        handle.store(0, std::memory_order_release);
        return false;
    }
    t.threads[id] = std::move(record);
    return true;
}

bool start_thread(ThreadRoutine routine, std::atomic<ThreadHandle>& handle) {
    return start_thread(routine, 0, handle);
}

bool close_thread_handle(ThreadHandle handle) {
    Threads& t = table();
    std::lock_guard lock(t.mutex);
    return t.threads.erase(handle) > 0;
}

bool terminate_thread(ThreadHandle handle) {
    Threads& t = table();
    std::unique_lock lock(t.mutex);
    auto it = t.threads.find(handle);
    if (it == t.threads.end() || it->second->finished)
        return false;
    pthread_t thread = it->second->thread;
    if (pthread_equal(thread, pthread_self())) {
        lock.unlock();
        pthread_exit(nullptr);
    }
    // The record says the thread has not passed its end yet, and it cannot pass it while the
    // table is locked, so the thread still exists.
    return pthread_cancel(thread) == 0;
}

} // namespace runtime
