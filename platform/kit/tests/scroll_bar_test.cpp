/*
 * Tests the scroll bar's geometry, worked out from the list rectangle, the content height and the
 * offset. It covers when a bar is needed, where the arrows, track and thumb lie, how a thumb
 * position maps back to an offset, and how a minimum thumb height holds for very long content.
 */
#include "platform/kit/scroll_bar.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(ScrollBar, NeededOnlyWhenTheContentDoesNotFit) {
    // Content exactly as tall as the list fits, so no bar is needed.
    EXPECT_FALSE(ScrollBar({0, 0, 791, 512}, 512, 0).needed());
    EXPECT_TRUE(ScrollBar({0, 0, 791, 512}, 513, 0).needed());
    EXPECT_EQ(ScrollBar({0, 0, 791, 512}, 400, 0).max_offset(), 0);
}

TEST(ScrollBar, PartsStackAlongTheRightEdge) {
    ScrollBar bar({0, 0, 791, 512}, 1024, 0);
    // The bar is 10 wide at the right edge with 9-pixel arrows, leaving a 512 - 18 = 494 track.
    EXPECT_EQ(bar.rect(), (gfx::Rect{781, 0, 10, 512}));
    EXPECT_EQ(bar.up_arrow(), (gfx::Rect{781, 0, 10, 9}));
    EXPECT_EQ(bar.down_arrow(), (gfx::Rect{781, 503, 10, 9}));
    EXPECT_EQ(bar.track(), (gfx::Rect{781, 9, 10, 494}));
    // 494 x 512 / 1024 = 247.
    EXPECT_EQ(bar.thumb(), (gfx::Rect{781, 9, 10, 247})); // half the content is visible
    EXPECT_EQ(bar.part_at({785, 3}), ScrollPart::up_arrow);
    EXPECT_EQ(bar.part_at({785, 100}), ScrollPart::thumb);
    EXPECT_EQ(bar.part_at({785, 400}), ScrollPart::track_below);
    EXPECT_EQ(bar.part_at({785, 510}), ScrollPart::down_arrow);
    EXPECT_EQ(bar.part_at({700, 100}), ScrollPart::none);
}

TEST(ScrollBar, ThumbFollowsTheOffsetAndBack) {
    // Offset 512 is the largest, 1024 - 512, so the thumb sits at the track's bottom.
    ScrollBar bottom({0, 0, 791, 512}, 1024, 512);
    EXPECT_EQ(bottom.thumb().bottom(), bottom.track().bottom());
    EXPECT_EQ(bottom.part_at({785, 20}), ScrollPart::track_above);
    EXPECT_EQ(bottom.offset_for_thumb(0), 0);
    // Thumb position 247 is the track's 494 less the thumb's 247, which maps to the largest
    // offset. Positions outside the range are clamped.
    EXPECT_EQ(bottom.offset_for_thumb(247), 512);
    EXPECT_EQ(bottom.offset_for_thumb(9999), 512);
    EXPECT_EQ(bottom.offset_for_thumb(-5), 0);
}

TEST(ScrollBar, LongContentKeepsAThumbThatCanBeGrabbed) {
    ScrollBar bar({0, 0, 791, 512}, 5'000'000, 0);
    // The proportional height, 494 x 512 / 5,000,000, is under one pixel, so min_thumb applies.
    EXPECT_EQ(bar.thumb().height, ScrollBar::min_thumb);
    // A 12-pixel list is shorter than its two 9-pixel arrows, yet the track never goes negative.
    ScrollBar tiny({0, 0, 100, 12}, 500, 0);
    EXPECT_GE(tiny.track().height, 0);
    EXPECT_LE(tiny.thumb().height, tiny.track().height);
}

} // namespace
} // namespace kit
