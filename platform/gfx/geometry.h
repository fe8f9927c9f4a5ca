/*
 * Plain integer geometry for the drawing code: points, sizes, half-open rectangles and nine-grid
 * margins, each compared member by member.
 */
#pragma once

#include <algorithm>

namespace gfx {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int left() const { return x; }
    int top() const { return y; }
    int right() const { return x + width; } // exclusive
    int bottom() const { return y + height; }
    // Zero or negative sides count as empty, and shrunk() yields them when by is at least half a
    // side: {0,0,10,10}.shrunk(5) is {5,5,0,0}.
    bool is_empty() const { return width <= 0 || height <= 0; }
    // Half-open on both axes, so a point on right() or bottom() lies outside.
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    Rect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    Rect shrunk(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
    Rect intersected(const Rect& other) const {
        int l = std::max(x, other.x);
        int t = std::max(y, other.y);
        int r = std::min(right(), other.right());
        int b = std::min(bottom(), other.bottom());
        // Without overlap the result keeps the corner where the overlap would start and has zero
        // size: {0,0,10,10} with {20,5,5,5} gives {20,5,0,0}.
        return r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{l, t, 0, 0};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Nine-grid margins: the corners keep their size, the edges stretch along one axis and the
// middle in both.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Margins&, const Margins&) = default;
};

} // namespace gfx
