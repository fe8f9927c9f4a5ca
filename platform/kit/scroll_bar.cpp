/*
 * Derives every part of a vertical bar from the area, the content height and the offset alone. The
 * bar is the area's rightmost `width` pixels, an arrow sits at each end, and the track fills the
 * space between them. The thumb's length is scaled by view over content, and its place by offset
 * over max_offset. part_at and offset_for_thumb map mouse points and drags back through the same
 * geometry.
 */
#include "platform/kit/scroll_bar.h"

#include <algorithm>

namespace kit {

ScrollBar::ScrollBar(gfx::Rect area, int content, int offset)
    : m_area(area), m_content(std::max(content, 0)), m_offset(offset) {}

int ScrollBar::max_offset() const {
    return std::max(m_content - m_area.height, 0);
}

gfx::Rect ScrollBar::rect() const {
    return {m_area.right() - width, m_area.y, width, m_area.height};
}

gfx::Rect ScrollBar::up_arrow() const {
    gfx::Rect bar = rect();
    // Each arrow is capped at half the bar so the two never overlap; a 12-pixel bar gets 6-pixel
    // arrows and an empty track.
    return {bar.x, bar.y, width, std::min(arrow_height, bar.height / 2)};
}

gfx::Rect ScrollBar::down_arrow() const {
    gfx::Rect bar = rect();
    int h = std::min(arrow_height, bar.height / 2);
    return {bar.x, bar.bottom() - h, width, h};
}

gfx::Rect ScrollBar::track() const {
    gfx::Rect up = up_arrow();
    gfx::Rect down = down_arrow();
    return {up.x, up.bottom(), width, std::max(down.y - up.bottom(), 0)};
}

gfx::Rect ScrollBar::thumb() const {
    gfx::Rect t = track();
    if (!needed() || t.height <= 0)
        return {t.x, t.y, width, 0};
    // In 64 bits so the product cannot overflow; a 100-pixel track, 200-pixel view and 800-pixel
    // content give 25, raised to min_thumb or to the whole track when that is shorter.
    long long length = (long long)t.height * m_area.height / m_content;
    int thumb_height = int(std::clamp<long long>(length, std::min(min_thumb, t.height), t.height));
    int travel = t.height - thumb_height;
    int offset = std::clamp(m_offset, 0, max_offset());
    // A track of 100 with a thumb of 25 gives travel 75; offset 300 of max 600 puts the top at 37.
    int top = max_offset() > 0 ? int((long long)travel * offset / max_offset()) : 0;
    return {t.x, t.y + top, width, thumb_height};
}

ScrollPart ScrollBar::part_at(gfx::Point p) const {
    if (!needed() || !rect().contains(p))
        return ScrollPart::none;
    if (up_arrow().contains(p))
        return ScrollPart::up_arrow;
    if (down_arrow().contains(p))
        return ScrollPart::down_arrow;
    gfx::Rect th = thumb();
    if (th.contains(p))
        return ScrollPart::thumb;
    // Inside the bar but on no arrow and not on the thumb, the point is in the track above or
    // below the thumb.
    return p.y < th.y ? ScrollPart::track_above : ScrollPart::track_below;
}

int ScrollBar::offset_for_thumb(int thumb_top) const {
    gfx::Rect t = track();
    int travel = t.height - thumb().height;
    if (travel <= 0)
        return 0;
    int top = std::clamp(thumb_top, 0, travel);
    // The inverse of thumb(): top 37 of travel 75 with max_offset 600 gives 296, rounded down.
    return int((long long)top * max_offset() / travel);
}

} // namespace kit
