#pragma once

// Which monitor a window belongs to: the one that holds the largest part of it, or, when it lies
// on none, the one closest to it. Ties go to the earlier monitor, so the primary one (first)
// wins when nothing tells the monitors apart.

#include "platform/display/window_types.h"
#include "platform/gfx/geometry.h"

#include <optional>
#include <vector>

namespace display {

std::optional<Monitor> nearest_monitor(const std::vector<Monitor>& monitors, gfx::Rect rect);

} // namespace display
