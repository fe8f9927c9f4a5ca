#pragma once

// The loader: everything between the program's start and the main window shown, once, on the
// single worker thread that the main window's created handler starts. It locates and reads the
// workshop cache, builds and sorts the catalogue, fills the video list, keeps the loading window
// informed with four progress texts while that window is open, closes it, releases its own
// thread handle and shows the main window. Nobody waits for it and it takes no lock: the
// runtime's and the kit's operations are each one atomic step.

#include "platform/runtime/threads.h"

#include <atomic>
#include <cstdint>

namespace catalog {

// The worker's handle: stored by start_thread, closed by the worker itself.
extern std::atomic<runtime::ThreadHandle> g_loader_thread;

// The thread routine handed to start_thread; the argument is not used.
void loader_thread_entry(std::intptr_t argument);

void load_video_list();

} // namespace catalog
