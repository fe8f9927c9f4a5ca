/*
 * Tests CellLayout with 190×110 cells and 5-pixel gaps: how many columns fit a width, how leftover
 * width centres the grid, where each item's cell lands, which points hit a cell, and which items a
 * vertical span covers.
 */
#include "platform/kit/cell_layout.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

constexpr CellGeometry video_cells{{190, 110}, 5, 5};

TEST(CellLayout, FourCentredColumnsAtTheMainWindowsWidth) {
    // Four columns need 4·190 + 3·5 = 775 pixels; the 16 left over out of 791 give a left margin
    // of 8.
    CellLayout layout(video_cells, 791, 9);
    EXPECT_EQ(layout.columns(), 4);
    // Each column is 195 pixels, one cell plus a gap, right of the last.
    const int lefts[] = {8, 203, 398, 593};
    for (int item = 1; item <= 4; ++item)
        EXPECT_EQ(layout.cell_rect(item), (gfx::Rect{lefts[item - 1], 0, 190, 110})) << item;
    EXPECT_EQ(layout.cell_rect(5), (gfx::Rect{8, 115, 190, 110}));
    EXPECT_EQ(layout.cell_rect(9), (gfx::Rect{8, 230, 190, 110}));
    EXPECT_EQ(layout.rows(), 3);
    // Three rows: 3·110 + 2·5 = 340.
    EXPECT_EQ(layout.content_height(), 340);
}

TEST(CellLayout, ColumnCountsAroundTheirLimits) {
    struct Case {
        int width;
        int columns;
        int left;
    };
    // 385 is exactly 190 + 5 + 190; 384 fits one column, centred at (384 − 190) / 2 = 97; 780
    // leaves 5 over 775, halved down to 2.
    const Case cases[] = {
        {190, 1, 0}, {384, 1, 97}, {385, 2, 0}, {775, 4, 0},
        {780, 4, 2}, {970, 5, 0},  {100, 1, 0}, // narrower than one cell: one column anyway
    };
    for (const auto& c : cases) {
        CellLayout layout(video_cells, c.width, 1);
        EXPECT_EQ(layout.columns(), c.columns) << c.width;
        EXPECT_EQ(layout.left(), c.left) << c.width;
    }
}

TEST(CellLayout, NoGapMeansNoCentring) {
    CellLayout layout({{190, 110}, 0, 0}, 791, 5);
    EXPECT_EQ(layout.columns(), 4);
    EXPECT_EQ(layout.left(), 0);
    // Without gaps, the 31 leftover pixels are not spread, and cells abut.
    EXPECT_EQ(layout.cell_rect(2).x, 190);
}

TEST(CellLayout, PointsFindTheirCellButNotTheGaps) {
    CellLayout layout(video_cells, 791, 6);
    EXPECT_EQ(layout.item_at({8, 0}), 1);
    EXPECT_EQ(layout.item_at({197, 109}), 1);
    // Cell 1 spans x 8 to 197 and cell 2 starts at 203, so 200 falls in the gap.
    EXPECT_EQ(layout.item_at({200, 50}), std::nullopt); // horizontal gap
    EXPECT_EQ(layout.item_at({203, 50}), 2);
    EXPECT_EQ(layout.item_at({50, 112}), std::nullopt); // vertical gap
    EXPECT_EQ(layout.item_at({210, 120}), 6);
    // Column 3 of row 2 would be item 7, but there are only 6 items.
    EXPECT_EQ(layout.item_at({400, 120}), std::nullopt); // past the last item
    EXPECT_EQ(layout.item_at({4, 10}), std::nullopt);    // left margin
    EXPECT_EQ(layout.item_at({790, 10}), std::nullopt);  // right margin
}

TEST(CellLayout, ItemsBetweenRowsCoverOnlyTheRowsMet) {
    CellLayout layout(video_cells, 791, 10);
    EXPECT_EQ(layout.items_between(0, 110), std::make_pair(1, 4));
    // As the test expects, a span beginning in the gap below row 1 still counts row 1, while 0 to
    // 110 gives only row 1.
    EXPECT_EQ(layout.items_between(114, 116), std::make_pair(1, 8));
    EXPECT_EQ(layout.items_between(230, 10000), std::make_pair(9, 10));
    auto none = CellLayout(video_cells, 791, 0).items_between(0, 500);
    // With no items, the pair is an empty range: first above second.
    EXPECT_GT(none.first, none.second);
}

} // namespace
} // namespace kit
