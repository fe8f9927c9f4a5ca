/*
 * Holds the decoded animation and one canvas the size of its screen. show() draws a frame, first
 * saving what lies under it when its disposal is "restore previous". advance() disposes of the
 * current frame, wraps to frame 0 on a cleared canvas at the end of a pass, and stops once the
 * loop count is spent.
 */
#include "platform/gfx/animation_player.h"

#include <algorithm>

namespace gfx {

namespace {

// Taken for frames that ask for a delay of 0 or 1 hundredth.
constexpr int slowest_common_delay_ms = 100;

// Does no bounds checks: the rectangles come from frames, which are clipped to the screen.
void copy_rect(const Bitmap& from, Point from_origin, Bitmap& to, Point to_origin, Size size) {
    for (int y = 0; y < size.height; ++y) {
        const std::uint32_t* in = from.scanline(from_origin.y + y) + from_origin.x;
        std::copy(in, in + size.width, to.scanline(to_origin.y + y) + to_origin.x);
    }
}

void clear_rect(Bitmap& bitmap, const Rect& rect) {
    for (int y = rect.y; y < rect.bottom(); ++y)
        std::fill_n(bitmap.scanline(y) + rect.x, rect.width, 0u);
}

} // namespace

std::optional<AnimationPlayer> AnimationPlayer::create(Animation animation) {
    if (animation.frames.empty())
        return std::nullopt;
    auto canvas = Bitmap::create(animation.screen);
    if (!canvas)
        return std::nullopt;
    return AnimationPlayer(std::move(animation), std::move(*canvas));
}

AnimationPlayer::AnimationPlayer(Animation animation, Bitmap canvas)
    : m_animation(std::move(animation)), m_canvas(std::move(canvas)) {
    // Frame 0 is composed here, so canvas() is ready as soon as the player exists.
    show(0);
}

int AnimationPlayer::current_delay_ms() const {
    int delay = m_animation.frames[std::size_t(m_current)].delay;
    // A delay of 5 hundredths gives 50 ms, while 0 or 1 gives 100 ms.
    return delay <= 1 ? slowest_common_delay_ms : delay * 10;
}

bool AnimationPlayer::advance() {
    if (m_finished)
        return false;
    int next = m_current + 1;
    if (next == int(m_animation.frames.size())) {
        // A loop count of n asks for n passes after the first; none asks for one pass.
        int loop_count = m_animation.loop_count.value_or(-1);
        // With a count of 2 and three frames, the first two pass ends wrap (passes done become 1,
        // then 2) and the third end finishes, for three passes. No count gives -1, so the first
        // end finishes, and 0 never finishes.
        if (loop_count != 0 && m_passes_done >= loop_count) {
            m_finished = true;
            return false;
        }
        ++m_passes_done;
        next = 0;
    }
    // Disposal reads m_current and m_under_current, which show() replaces, so it has to come
    // first.
    dispose_current();
    if (next == 0)
        m_canvas.fill(0);
    show(next);
    return true;
}

void AnimationPlayer::dispose_current() {
    const AnimationFrame& frame = m_animation.frames[std::size_t(m_current)];
    // A frame wholly outside the screen drew nothing, so there is nothing to undo.
    if (frame.rect.is_empty())
        return;
    // keep and unspecified leave the frame on the canvas.
    if (frame.disposal == FrameDisposal::restore_background)
        clear_rect(m_canvas, frame.rect);
    else if (frame.disposal == FrameDisposal::restore_previous && m_under_current)
        copy_rect(*m_under_current, {0, 0}, m_canvas, {frame.rect.x, frame.rect.y},
                  {frame.rect.width, frame.rect.height});
}

void AnimationPlayer::show(int index) {
    m_current = index;
    const AnimationFrame& frame = m_animation.frames[std::size_t(index)];
    // The copy saved for the previous frame has served its disposal and is dropped.
    m_under_current.reset();
    if (!frame.pixels)
        return;
    // The copy is taken before drawing, so that dispose_current() can put the area back later.
    if (frame.disposal == FrameDisposal::restore_previous) {
        m_under_current = Bitmap::create({frame.rect.width, frame.rect.height});
        copy_rect(m_canvas, {frame.rect.x, frame.rect.y}, *m_under_current, {0, 0},
                  {frame.rect.width, frame.rect.height});
    }
    draw_frame(m_canvas, frame);
}

} // namespace gfx
