#pragma once

// Window shapes as rows of pixel runs, so that drivers can turn them into their own regions and
// the headless driver can mask its surfaces and hit tests with them.

#include "platform/display/window_types.h"
#include "platform/gfx/geometry.h"

#include <vector>

namespace display {

// The pixels [begin, end) of one row that lie inside the shape.
struct RowSpan {
    int begin = 0;
    int end = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// One span per row of a window of `size` (an empty span where a row has no pixel inside).
std::vector<RowSpan> shape_rows(WindowShape shape, gfx::Size size);

bool shape_contains(WindowShape shape, gfx::Size size, gfx::Point point);

} // namespace display
