#pragma once

// PicBox: the runtime's picture box. It fills its area with its background colour and shows
// its picture at its natural size at the top-left corner or stretched over the area. An
// animated picture plays from the box's first paint, each frame composed over the previous
// state and shown for its delay, looping as the picture says, on a timer of the box's own
// that the runtime stops when the window goes.

#include "platform/gfx/animation_player.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/runtime/control.h"

#include <optional>

namespace runtime {

enum class PicBoxProperty : int {
    border_style = 8,
    background_color = 9,
    picture = 10,
    display_mode = 11,
    play_animation = 12,
    data_source = 13,
    data_column = 14,
};

// Values of PicBoxProperty::display_mode that the picture box draws.
enum class PicBoxDisplayMode : int { natural_size = 0, stretched = 1 };

class PicBox final : public Control {
public:
    static constexpr const char* type_name = "PicBox";

    explicit PicBox(const ControlDecl& declaration);

    PropertyValue read_own_property(PropertyIndex index) const override;
    void write_own_property(PropertyIndex index, const PropertyValue& value) override;
    void paint(gfx::Painter& painter) override;
    void timer_fired(ControlTimerId timer) override;

    // The frame on show (from 0); 0 for a still picture.
    int current_frame() const;

private:
    void set_picture(const PropertyValue& value);
    const gfx::Bitmap* shown_picture() const;
    void start_playing();
    void stop_playing();

    gfx::ColorRef m_background_color = gfx::button_face_colorref;
    PropertyValue m_picture_value;
    std::optional<gfx::Bitmap> m_still;
    std::optional<gfx::AnimationPlayer> m_player;
    PicBoxDisplayMode m_display_mode = PicBoxDisplayMode::natural_size;
    bool m_play_animation = true;
    ControlTimerId m_timer = 0;
    int m_timer_delay_ms = 0;
};

void register_picbox();

} // namespace runtime
