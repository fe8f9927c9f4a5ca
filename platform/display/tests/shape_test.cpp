#include "platform/display/shape.h"

#include <gtest/gtest.h>

namespace display {
namespace {

TEST(Shape, RectangleHoldsEveryPixel) {
    auto rows = shape_rows(WindowShape::rectangle, {7, 3});
    ASSERT_EQ(rows.size(), 3u);
    for (auto row : rows)
        EXPECT_EQ(row, (RowSpan{0, 7}));
}

// 400 x 300: e = min(80, 60) = 60, so the corners are quarter circles of radius 30.
TEST(Shape, RoundedCornersOfTheLoadingWindow) {
    gfx::Size size{400, 300};
    auto rows = shape_rows(WindowShape::rounded, size);
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows[150], (RowSpan{0, 400}));
    EXPECT_EQ(rows[30], (RowSpan{0, 400}));
    EXPECT_GT(rows[0].begin, 20);
    EXPECT_EQ(rows[0].begin, 400 - rows[0].end);
    EXPECT_EQ(rows[0], rows[299]);
    // The corner pixel is out, the point 30 px in along the diagonal's circle is in.
    EXPECT_FALSE(shape_contains(WindowShape::rounded, size, {0, 0}));
    EXPECT_FALSE(shape_contains(WindowShape::rounded, size, {399, 299}));
    EXPECT_FALSE(shape_contains(WindowShape::rounded, size, {8, 8}));
    EXPECT_TRUE(shape_contains(WindowShape::rounded, size, {9, 9}));
    EXPECT_TRUE(shape_contains(WindowShape::rounded, size, {30, 0}));
    EXPECT_TRUE(shape_contains(WindowShape::rounded, size, {200, 0}));
    EXPECT_FALSE(shape_contains(WindowShape::rounded, size, {400, 10}));
}

TEST(Shape, TinyWindowsAreRectangles) {
    EXPECT_EQ(shape_rows(WindowShape::rounded, {4, 4})[0], (RowSpan{0, 4}));
    EXPECT_TRUE(shape_rows(WindowShape::rounded, {0, 4}).empty());
}

} // namespace
} // namespace display
