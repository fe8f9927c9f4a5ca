/*
 * Turns a window shape into per-row pixel runs: a rectangle keeps whole rows, and a rounded window
 * loses circular corners of radius e/2. shape_rows and shape_contains both go through rounded_row,
 * so a surface mask and a hit test agree pixel for pixel.
 */
#include "platform/display/shape.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

// The corners are quarter ellipses of e x e pixels; a pixel is inside when its centre is.
RowSpan rounded_row(gfx::Size size, int y) {
    // Under 5 pixels on a side e is 0 and rows stay full, so a 4 x 4 window is a plain rectangle.
    int e = std::min(size.width / 5, size.height / 5);
    if (e <= 0)
        return {0, size.width};
    double radius = e / 2.0;
    double centre_y = y + 0.5;
    double dy = 0;
    if (centre_y < radius)
        dy = radius - centre_y;
    else if (centre_y > size.height - radius)
        dy = centre_y - (size.height - radius);
    // dy is 0 in the middle band, giving full rows there. For 400 x 300, row 0 has radius 30, dy
    // 29.5 and an inset of about 24.5.
    double inset = radius - radius * std::sqrt(std::max(0.0, 1.0 - (dy / radius) * (dy / radius)));
    // A pixel x is inside when its centre x + 0.5 lies at least inset from both edges, so that row
    // 0 becomes [25, 375).
    int begin = int(std::ceil(inset - 0.5));
    int end = int(std::floor(size.width - inset - 0.5)) + 1;
    begin = std::clamp(begin, 0, size.width);
    end = std::clamp(end, begin, size.width);
    return {begin, end};
}

} // namespace

std::vector<RowSpan> shape_rows(WindowShape shape, gfx::Size size) {
    std::vector<RowSpan> rows;
    if (size.width <= 0 || size.height <= 0)
        return rows;
    rows.reserve(std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        rows.push_back(shape == WindowShape::rounded ? rounded_row(size, y)
                                                     : RowSpan{0, size.width});
    return rows;
}

bool shape_contains(WindowShape shape, gfx::Size size, gfx::Point point) {
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return false;
    if (shape == WindowShape::rectangle)
        return true;
    RowSpan row = rounded_row(size, point.y);
    return point.x >= row.begin && point.x < row.end;
}

} // namespace display
