/*
 * Picks the monitor for a rectangle in two passes: the largest overlap wins, and only when no
 * monitor overlaps at all does the smallest gap decide. std::max_element and std::min_element both
 * return the first of equal elements, which is what gives ties to the earlier monitor.
 */
#include "platform/display/nearest_monitor.h"

#include <algorithm>

namespace display {

namespace {

// Multiplies in long long, so two large int sides cannot overflow int.
long long overlap_area(gfx::Rect a, gfx::Rect b) {
    gfx::Rect common = a.intersected(b);
    return common.is_empty() ? 0 : (long long)common.width * common.height;
}

// The squared length of the shortest step from `rect` to `bounds` (0 when they touch).
long long squared_gap(gfx::Rect rect, gfx::Rect bounds) {
    // Whichever side rect lies on, the positive difference is its gap on that axis; max with 0
    // makes an overlapping axis count as no gap.
    long long dx = std::max({bounds.left() - rect.right(), rect.left() - bounds.right(), 0});
    long long dy = std::max({bounds.top() - rect.bottom(), rect.top() - bounds.bottom(), 0});
    return dx * dx + dy * dy;
}

} // namespace

std::optional<Monitor> nearest_monitor(const std::vector<Monitor>& monitors, gfx::Rect rect) {
    if (monitors.empty())
        return std::nullopt;
    auto largest =
        std::max_element(monitors.begin(), monitors.end(), [&](const Monitor& a, const Monitor& b) {
            return overlap_area(rect, a.bounds) < overlap_area(rect, b.bounds);
        });
    // A zero best overlap means no monitor holds any of the rectangle, so distance decides.
    if (overlap_area(rect, largest->bounds) > 0)
        return *largest;
    return *std::min_element(monitors.begin(), monitors.end(),
                             [&](const Monitor& a, const Monitor& b) {
                                 return squared_gap(rect, a.bounds) < squared_gap(rect, b.bounds);
                             });
}

} // namespace display
