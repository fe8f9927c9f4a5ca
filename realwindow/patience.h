#pragma once

// How long anything on the virtual screen may take: a window to show, a tool to answer, the
// program to end. Every wait ends as soon as what it waits for holds, so a busy machine makes a
// test slower, not red; this bound is reached only when the awaited thing never happens.

#include <chrono>

namespace realwindow {

inline constexpr std::chrono::seconds patience{120};

} // namespace realwindow
