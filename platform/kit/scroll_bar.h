#pragma once

// The geometry of a vertical scroll bar along a list's right edge: an arrow at each end and a
// thumb in the track between them whose length and place show the visible part of the content.

#include "platform/gfx/geometry.h"

namespace kit {

enum class ScrollPart { none, up_arrow, down_arrow, track_above, track_below, thumb };

class ScrollBar {
public:
    static constexpr int width = 10;
    static constexpr int arrow_height = 9;
    static constexpr int min_thumb = 16;

    // A bar for a view of `view` pixels over `content` pixels, at `offset`, along the right edge
    // of `area`.
    ScrollBar(gfx::Rect area, int content, int offset);

    // Shown only when the content does not fit.
    bool needed() const { return m_content > m_area.height; }
    int max_offset() const;

    gfx::Rect rect() const;
    gfx::Rect up_arrow() const;
    gfx::Rect down_arrow() const;
    gfx::Rect track() const;
    gfx::Rect thumb() const;
    ScrollPart part_at(gfx::Point p) const;

    // The offset that puts the thumb's top `thumb_top` pixels below the track's top.
    int offset_for_thumb(int thumb_top) const;

private:
    gfx::Rect m_area;
    int m_content;
    int m_offset;
};

} // namespace kit
