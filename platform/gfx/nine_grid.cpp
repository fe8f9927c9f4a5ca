/*
 * Splits a nine-grid into pairs of source and destination rectangles. split_axis cuts each axis
 * into three spans, and nine_grid_cells pairs every row span with every column span, row by row,
 * dropping any pair that has an empty span on either side.
 */
#include "platform/gfx/nine_grid.h"

#include <algorithm>
#include <array>

namespace gfx {

namespace {

struct Span {
    int source_start = 0;
    int source_length = 0;
    int dest_start = 0;
    int dest_length = 0;
};

// The three spans of one axis, some of them possibly empty.
std::array<Span, 3> split_axis(int source_length, int dest_start, int dest_length, int before,
                               int after) {
    // Negative margins count as zero. Margins that together reach the source length, such as 40
    // and 60 on 100 pixels, are dropped, so the whole axis stretches as the middle span.
    before = std::max(before, 0);
    after = std::max(after, 0);
    if (before + after >= source_length)
        before = after = 0;
    int dest_before = before;
    int dest_after = after;
    // Margins wider than the destination share it in proportion, multiplied in long long: 10 and
    // 30 on 20 pixels give 20 * 10 / 40 = 5 and 15, and the empty middle is then skipped.
    if (before + after > dest_length) {
        dest_before =
            static_cast<int>(static_cast<long long>(dest_length) * before / (before + after));
        dest_after = dest_length - dest_before;
    }
    int source_middle = source_length - before - after;
    int dest_middle = dest_length - dest_before - dest_after;
    return {Span{0, before, dest_start, dest_before},
            Span{before, source_middle, dest_start + dest_before, dest_middle},
            Span{source_length - after, after, dest_start + dest_length - dest_after, dest_after}};
}

} // namespace

std::vector<NineGridCell> nine_grid_cells(Size source, const Rect& dest, const Margins& margins) {
    std::vector<NineGridCell> cells;
    if (source.width <= 0 || source.height <= 0 || dest.is_empty())
        return cells;
    auto columns = split_axis(source.width, dest.x, dest.width, margins.left, margins.right);
    auto rows = split_axis(source.height, dest.y, dest.height, margins.top, margins.bottom);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            if (row.source_length <= 0 || row.dest_length <= 0 || column.source_length <= 0 ||
                column.dest_length <= 0)
                continue;
            cells.push_back(
                {{column.source_start, row.source_start, column.source_length, row.source_length},
                 {column.dest_start, row.dest_start, column.dest_length, row.dest_length}});
        }
    }
    return cells;
}

} // namespace gfx
