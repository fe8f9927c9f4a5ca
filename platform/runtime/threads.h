#pragma once

// The multithreading support: threads named by 32-bit handles. A handle stays valid until it
// is closed, whether the thread still runs or not; 0 is never a valid handle.

#include <atomic>
#include <cstdint>

namespace runtime {

using ThreadRoutine = void (*)(std::intptr_t argument);
using ThreadHandle = std::uint32_t;

// Starts `routine(argument)` on a new thread at once and stores its handle in `handle`; the new
// thread reads either that handle or 0 there, never a partly written value. False (and 0
// stored) when no thread could be started.
bool start_thread(ThreadRoutine routine, std::intptr_t argument, std::atomic<ThreadHandle>& handle);
// The argument left out: the routine gets 0.
bool start_thread(ThreadRoutine routine, std::atomic<ThreadHandle>& handle);

// Releases the handle without waiting for the thread; false for a handle that is not valid.
bool close_thread_handle(ThreadHandle handle);

// Ends the thread: at once when it is the calling thread, else at its next cancellation point
// (on Windows at once, wherever it is, and without unwinding its stack). False for a handle that is
// not valid or a thread that has already ended.
bool terminate_thread(ThreadHandle handle);

} // namespace runtime
