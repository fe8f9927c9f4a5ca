/*
 * Computes the grid once in the constructor, as a column count and a left offset, and derives
 * everything else from it with integer arithmetic. Items count from 1, and hit tests go through
 * cell_rect so that gaps hit nothing.
 */
#include "platform/kit/cell_layout.h"

#include <algorithm>

namespace kit {

CellLayout::CellLayout(CellGeometry geometry, int available_width, int item_count)
    : m_geometry(geometry), m_item_count(std::max(item_count, 0)) {
    int cell_width = std::max(geometry.cell.width, 1);
    int pitch = std::max(cell_width + geometry.spacing_x, 1);
    // n cells and n - 1 gaps fit: n * pitch - spacing <= width.
    m_columns = std::max((available_width + geometry.spacing_x) / pitch, 1);
    int block = m_columns * pitch - geometry.spacing_x;
    // No centring when the gap is 0 or below; the max keeps a single forced column that is wider
    // than the width at the left edge.
    m_left = geometry.spacing_x > 0 ? std::max((available_width - block) / 2, 0) : 0;
}

int CellLayout::rows() const {
    return (m_item_count + m_columns - 1) / m_columns;
}

int CellLayout::content_height() const {
    int n = rows();
    return n == 0 ? 0 : n * pitch_y() - m_geometry.spacing_y;
}

gfx::Rect CellLayout::cell_rect(int item) const {
    int index = item - 1;
    int column = index % m_columns;
    int row = index / m_columns;
    return {m_left + column * pitch_x(), row * pitch_y(), m_geometry.cell.width,
            m_geometry.cell.height};
}

std::optional<int> CellLayout::item_at(gfx::Point p) const {
    if (p.x < m_left || p.y < 0 || pitch_x() <= 0 || pitch_y() <= 0)
        return std::nullopt;
    int column = (p.x - m_left) / pitch_x();
    int row = p.y / pitch_y();
    if (column >= m_columns)
        return std::nullopt;
    int item = row * m_columns + column + 1;
    // A point in a gap falls within the pitch but outside the cell's rectangle.
    if (item > m_item_count || !cell_rect(item).contains(p))
        return std::nullopt;
    return item;
}

std::pair<int, int> CellLayout::items_between(int top, int bottom) const {
    if (m_item_count == 0 || bottom <= top || pitch_y() <= 0)
        return {1, 0};
    int first_row = std::max(top, 0) / pitch_y();
    int last_row = std::max(bottom - 1, 0) / pitch_y();
    int first = first_row * m_columns + 1;
    int last = std::min((last_row + 1) * m_columns, m_item_count);
    return {first, last};
}

} // namespace kit
