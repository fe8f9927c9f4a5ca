#pragma once

// How a nine-grid maps its source onto a destination: the corners keep their size, the edges
// stretch along one axis and the middle along both. A destination smaller than its margins
// shrinks the margins in proportion; a source whose margins leave no middle is stretched whole
// along that axis.

#include "platform/gfx/geometry.h"

#include <vector>

namespace gfx {

struct NineGridCell {
    Rect source;
    Rect dest;
};

// The non-empty cells, in rows from top to bottom.
std::vector<NineGridCell> nine_grid_cells(Size source, const Rect& dest, const Margins& margins);

} // namespace gfx
