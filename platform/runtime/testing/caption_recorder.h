#pragma once

// Follows a program's progress texts: replaces the "Label" control type with one that records
// every caption written to it, with the time it arrived. Call record_label_captions() from the
// program's entry, where control types are registered, and before its windows load.

#include "platform/text/text.h"

#include <chrono>
#include <vector>

namespace runtime::testing {

struct RecordedCaption {
    std::chrono::steady_clock::time_point time;
    text::Text text;
};

void record_label_captions();
// What the labels received since the last clear, in order.
std::vector<RecordedCaption> recorded_captions();
void clear_recorded_captions();

} // namespace runtime::testing
