/*
 * Checks nearest_monitor with a primary screen and a smaller one to its right, covering overlap,
 * ties, distance and an empty list.
 */
#include "platform/display/nearest_monitor.h"

#include <gtest/gtest.h>

namespace display {
namespace {

const Monitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
const Monitor right{{1920, 0, 1280, 1024}, {1920, 30, 1280, 994}};

TEST(NearestMonitor, TheMonitorHoldingMostOfTheWindow) {
    std::vector<Monitor> monitors{primary, right};
    EXPECT_EQ(nearest_monitor(monitors, {100, 100, 791, 544}), primary);
    // Spanning 1600 to 2391, the window has 320 columns on the primary and 471 on the right
    // monitor.
    EXPECT_EQ(nearest_monitor(monitors, {1600, 100, 791, 544}), right);   // 320 vs 471 wide
    // 1500 to 2340 gives 420 columns on each, so the tie goes to the first monitor.
    EXPECT_EQ(nearest_monitor(monitors, {1500, 100, 840, 544}), primary); // 420 each: tie
}

TEST(NearestMonitor, AWindowOffEveryMonitorGoesToTheClosest) {
    std::vector<Monitor> monitors{primary, right};
    EXPECT_EQ(nearest_monitor(monitors, {3300, 500, 100, 100}), right);
    EXPECT_EQ(nearest_monitor(monitors, {-500, -500, 100, 100}), primary);
    // A zero-size rectangle overlaps nothing; lying below the right monitor's bottom edge, it is
    // nearest that one.
    EXPECT_EQ(nearest_monitor(monitors, {2500, 1100, 0, 0}), right);
}

TEST(NearestMonitor, NoMonitorNoAnswer) {
    EXPECT_EQ(nearest_monitor({}, {0, 0, 10, 10}), std::nullopt);
}

} // namespace
} // namespace display
