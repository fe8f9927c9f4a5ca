#pragma once

// The table behind the runtime's thread handles, one per system: each handle names its thread's
// record until the handle is closed.

#include "platform/runtime/threads.h"

#include <map>
#include <mutex>

namespace runtime {

template <typename Record>
struct ThreadTable {
    std::mutex mutex;
    std::map<ThreadHandle, Record> threads;
    ThreadHandle next = 0x104;

    ThreadHandle allocate() {
        // Handles count up in steps of 4 and never name 0 or a handle still open.
        do
            next += 4;
        while (next == 0 || threads.contains(next));
        return next;
    }
};

} // namespace runtime
