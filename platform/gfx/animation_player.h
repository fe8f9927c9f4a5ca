#pragma once

// Plays an Animation: composes each frame over what the previous frames left, as their
// disposal methods say, and loops as the loop count says. The owner draws canvas() and calls
// advance() after current_delay_ms(); the player keeps no clock of its own.

#include "platform/gfx/animation.h"
#include "platform/gfx/bitmap.h"

#include <optional>

namespace gfx {

class AnimationPlayer {
public:
    // nullopt for an animation without frames or with a screen no bitmap may have. The first
    // frame is composed at once.
    static std::optional<AnimationPlayer> create(Animation animation);

    const Bitmap& canvas() const { return m_canvas; }
    const Animation& animation() const { return m_animation; }
    // From 0.
    int current_frame() const { return m_current; }
    // How long the current frame stays; a delay of 0 or 1 hundredth is taken as 100 ms, as
    // players commonly do, so that no file can make the owner spin.
    int current_delay_ms() const;
    // True once the last pass has shown its last frame; the canvas then stays as it is.
    bool finished() const { return m_finished; }

    // Shows the next frame; false (and nothing changes) once finished.
    bool advance();

private:
    AnimationPlayer(Animation animation, Bitmap canvas);
    void dispose_current();
    void show(int frame);

    Animation m_animation;
    Bitmap m_canvas;
    // What lay under the current frame, for a "restore previous" disposal.
    std::optional<Bitmap> m_under_current;
    int m_current = 0;
    int m_passes_done = 0;
    bool m_finished = false;
};

} // namespace gfx
