#pragma once

// How much of each pixel of a rectangle a drawn text covers, 0 to 255: what the font engines
// render, before the painter lays the text colour through it.

#include "platform/gfx/geometry.h"

#include <cstdint>
#include <vector>

namespace gfx {

class CoverageMask {
public:
    // Rows are padded to a multiple of 4 bytes, as the font engines' 8-bit surfaces want.
    explicit CoverageMask(Size size)
        : m_size(size), m_stride((size.width + 3) / 4 * 4),
          m_values(std::size_t(m_stride) * size.height, 0) {}

    Size size() const { return m_size; }
    int stride() const { return m_stride; }
    std::uint8_t* data() { return m_values.data(); }
    std::uint8_t* row(int y) { return m_values.data() + std::size_t(y) * m_stride; }
    const std::uint8_t* row(int y) const { return m_values.data() + std::size_t(y) * m_stride; }

private:
    Size m_size;
    int m_stride = 0;
    std::vector<std::uint8_t> m_values;
};

} // namespace gfx
