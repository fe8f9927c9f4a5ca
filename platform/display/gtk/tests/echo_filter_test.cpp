#include "platform/display/gtk/echo_filter.h"
#include "platform/gfx/geometry.h"

#include <gtest/gtest.h>

namespace display {
namespace {

using Filter = EchoFilter<gfx::Rect>;
using std::nullopt;
const Filter::Clock::time_point start{};
const Filter::Clock::time_point later = start + Filter::lifetime + std::chrono::milliseconds(1);
const gfx::Rect a{10, 10, 100, 80};
const gfx::Rect b{20, 30, 100, 80};
const gfx::Rect c{0, 0, 1280, 800};

TEST(EchoFilter, TheEchoOfARequestIsNoNews) {
    Filter filter(a);
    filter.expect(b, start);
    EXPECT_EQ(filter.known(), b);
    EXPECT_EQ(filter.observe(b, start), nullopt);
    EXPECT_EQ(filter.observe(b, start), nullopt); // a repeated report of what is known
    EXPECT_FALSE(filter.in_flight());
}

TEST(EchoFilter, WhatTheWindowManagerDoesOnItsOwnIsNews) {
    Filter filter(a);
    EXPECT_EQ(filter.observe(c, start), c);
    EXPECT_EQ(filter.known(), c);
    EXPECT_EQ(filter.observe(c, start), nullopt);
}

// A window manager restoring from maximised echoes the maximised rectangle, then the old one,
// then the runtime's new one.
TEST(EchoFilter, StepsOnTheWayAreHeldBack) {
    Filter filter(c);
    filter.expect(a, start);
    filter.expect(b, start);
    EXPECT_EQ(filter.observe(c, start), nullopt);
    EXPECT_EQ(filter.observe(a, start), nullopt);
    EXPECT_EQ(filter.observe(b, start), nullopt);
    EXPECT_EQ(filter.settle(later), nullopt);
    EXPECT_EQ(filter.known(), b);
}

TEST(EchoFilter, AnEchoEndsTheWaitForEarlierRequests) {
    Filter filter(c);
    filter.expect(a, start);
    filter.expect(b, start);
    EXPECT_EQ(filter.observe(b, start), nullopt); // the window manager went straight to b
    EXPECT_EQ(filter.observe(a, start), a);       // so a later a is the user's doing
}

// The window manager granted a request only in part: that is news once the wait is over.
TEST(EchoFilter, AReportThatAnswersNoRequestIsNewsWhenTheWaitIsOver) {
    Filter filter(c);
    filter.expect(a, start);
    EXPECT_EQ(filter.observe(b, start), nullopt);
    EXPECT_EQ(filter.settle(start), nullopt);
    EXPECT_EQ(filter.settle(later), b);
    EXPECT_EQ(filter.known(), b);
    EXPECT_EQ(filter.settle(later), nullopt);
}

// Without a window manager some requests change nothing that could be reported.
TEST(EchoFilter, ARequestWithoutAnyReportIsForgotten) {
    Filter filter(c);
    filter.expect(a, start);
    EXPECT_EQ(filter.settle(later), nullopt);
    EXPECT_FALSE(filter.in_flight());
    EXPECT_EQ(filter.known(), a);
    EXPECT_EQ(filter.observe(a, later), nullopt);
}

} // namespace
} // namespace display
