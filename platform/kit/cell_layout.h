#pragma once

// Where an IconboxEx places its cells: as many columns of the cell width as fit the width
// available (at least one), the block of columns centred when the horizontal gap is above 0,
// and rows from the top, one cell height plus the vertical gap apart. Positions are in content
// coordinates: y grows down from the first row, before scrolling.

#include "platform/gfx/geometry.h"

#include <optional>

namespace kit {

struct CellGeometry {
    gfx::Size cell;
    int spacing_x = 0;
    int spacing_y = 0;
};

class CellLayout {
public:
    CellLayout(CellGeometry geometry, int available_width, int item_count);

    int columns() const { return m_columns; }
    int left() const { return m_left; }
    int pitch_x() const { return m_geometry.cell.width + m_geometry.spacing_x; }
    int pitch_y() const { return m_geometry.cell.height + m_geometry.spacing_y; }
    int rows() const;
    int content_height() const;

    // Item numbers count from 1.
    gfx::Rect cell_rect(int item) const;
    // The item whose cell holds `content_point`, if any.
    std::optional<int> item_at(gfx::Point content_point) const;
    // The first and last item whose row meets content rows [top, bottom); first > last when none.
    std::pair<int, int> items_between(int top, int bottom) const;

private:
    CellGeometry m_geometry;
    int m_item_count;
    int m_columns;
    int m_left;
};

} // namespace kit
