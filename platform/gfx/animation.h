#pragma once

// An animated picture as its file describes it: a logical screen and frames that each redraw a
// rectangle of it, shown for a delay and then disposed of in one of four ways. The
// AnimationPlayer composes the frames.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

#include <optional>
#include <vector>

namespace gfx {

enum class FrameDisposal {
    unspecified = 0,
    keep = 1,               // leave the frame in place
    restore_background = 2, // clear the frame's rectangle
    restore_previous = 3,   // put back what was under the frame
};

struct AnimationFrame {
    // Clipped to the logical screen; empty when the frame lies wholly outside it.
    Rect rect;
    // Hundredths of a second.
    int delay = 0;
    FrameDisposal disposal = FrameDisposal::unspecified;
    // The colour index drawn transparent, or -1.
    int transparent_index = -1;
    // The frame's pixels over `rect`, premultiplied; transparent where the frame draws nothing.
    // Empty when `rect` is.
    std::optional<Bitmap> pixels;
};

struct Animation {
    Size screen;
    // From the NETSCAPE2.0 extension: 0 repeats without end; none means one pass.
    std::optional<int> loop_count;
    std::vector<AnimationFrame> frames;
};

// Lays a frame on a screen: its pixels that draw something replace the screen's.
void draw_frame(Bitmap& screen, const AnimationFrame& frame);

} // namespace gfx
