/*
 * Checks nine_grid_cells against a table of sources, destinations and margins. The returned cells
 * must be non-empty, lie inside the destination, never overlap and together cover all of it. In a
 * full grid the corner cells must keep their source size while the middle cell stretches.
 */
#include "platform/gfx/nine_grid.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// Widened to 64 bits so that width times height cannot overflow int.
long long area(const Rect& r) {
    return static_cast<long long>(r.width) * r.height;
}

struct Case {
    Size source;
    Rect dest;
    Margins margins;
    std::size_t cells;
};

TEST(NineGrid, CellsTileTheDestinationWithoutOverlap) {
    const Case cases[] = {
        {{188, 164}, {0, 0, 791, 544}, {3, 32, 3, 3}, 9},
        {{45, 25}, {0, 0, 24, 24}, {5, 5, 5, 5}, 9},
        {{45, 25}, {3, 4, 6, 6}, {5, 5, 5, 5}, 4},
        {{10, 34}, {0, 0, 10, 200}, {3, 8, 3, 8}, 9},
        {{4, 4}, {0, 0, 10, 10}, {3, 3, 3, 3}, 1},    // margins leave no middle: whole stretch
        {{12, 10}, {0, 0, 0, 10}, {3, 3, 3, 3}, 0},   // empty destination
        {{12, 10}, {0, 0, 30, 30}, {-4, 3, 3, 3}, 6}, // a negative margin counts as 0
    };
    for (const Case& c : cases) {
        auto cells = nine_grid_cells(c.source, c.dest, c.margins);
        EXPECT_EQ(cells.size(), c.cells);
        long long covered = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_FALSE(cells[i].dest.is_empty());
            EXPECT_FALSE(cells[i].source.is_empty());
            EXPECT_EQ(cells[i].dest.intersected(c.dest), cells[i].dest);
            covered += area(cells[i].dest);
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_TRUE(cells[i].dest.intersected(cells[j].dest).is_empty());
        }
        // With no overlap, equal area proves the cells tile the destination. A case expecting no
        // cells must cover nothing.
        EXPECT_EQ(covered, c.cells ? area(c.dest) : 0);
    }
}

TEST(NineGrid, CornersKeepTheirSourceSize) {
    auto cells = nine_grid_cells({188, 164}, {0, 0, 791, 544}, {3, 32, 3, 3});
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0].source, (Rect{0, 0, 3, 32}));
    EXPECT_EQ(cells[0].dest, (Rect{0, 0, 3, 32}));
    EXPECT_EQ(cells[8].source, (Rect{185, 161, 3, 3}));
    EXPECT_EQ(cells[8].dest, (Rect{788, 541, 3, 3}));
    // Cells run row by row, so index 4 is the middle: 791 − 3 − 3 = 785 wide and 544 − 32 − 3 =
    // 509 tall.
    EXPECT_EQ(cells[4].dest, (Rect{3, 32, 785, 509}));
}

} // namespace
} // namespace gfx
