/*
 * A picture-box control: it keeps the picture property's value and decodes it either into a still
 * bitmap or into a GIF animation player. It paints the picture over its background colour at
 * natural size or stretched. Animation runs on a window timer started from paint and restarted
 * when the frame delay changes. On each tick, timer_fired advances the player and invalidates.
 */
#include "platform/runtime/picbox.h"

#include "platform/gfx/gif_decoder.h"
#include "platform/gfx/picture_decoder.h"
#include "platform/runtime/control_registry.h"

#include <memory>

namespace runtime {

namespace {

PicBoxProperty property_of(PropertyIndex index) {
    // Property numbers map straight onto PicBoxProperty values.
    return static_cast<PicBoxProperty>(index.number());
}

} // namespace

PicBox::PicBox(const ControlDecl& declaration) : Control(declaration) {}

PropertyValue PicBox::read_own_property(PropertyIndex index) const {
    switch (property_of(index)) {
    case PicBoxProperty::background_color:
        return std::int32_t(m_background_color);
    case PicBoxProperty::picture:
        return m_picture_value;
    case PicBoxProperty::display_mode:
        return std::int32_t(m_display_mode);
    case PicBoxProperty::play_animation:
        return std::int32_t(m_play_animation);
    default:
        return Control::read_own_property(index);
    }
}

void PicBox::write_own_property(PropertyIndex index, const PropertyValue& value) {
    // Each handled write ends in invalidate; writes passed to the base class return without it.
    switch (property_of(index)) {
    case PicBoxProperty::background_color:
        m_background_color = gfx::ColorRef(int_of(value));
        break;
    case PicBoxProperty::picture:
        set_picture(value);
        break;
    case PicBoxProperty::display_mode:
        // Any value other than stretched falls back to natural size.
        m_display_mode = int_of(value) == int(PicBoxDisplayMode::stretched)
                             ? PicBoxDisplayMode::stretched
                             : PicBoxDisplayMode::natural_size;
        break;
    case PicBoxProperty::play_animation:
        m_play_animation = bool_of(value);
        // Turning playback off stops the timer; turning it on waits for the next paint to start
        // it.
        if (!m_play_animation)
            stop_playing();
        break;
    default:
        Control::write_own_property(index, value);
        return;
    }
    invalidate();
}

// A picture of several frames becomes an animation; anything else that decodes is still.
void PicBox::set_picture(const PropertyValue& value) {
    // The old timer and both decoded forms are dropped first. The raw value is kept so it reads
    // back even when it fails to decode.
    stop_playing();
    m_picture_value = value;
    m_still.reset();
    m_player.reset();
    auto* blob = std::get_if<Blob>(&value);
    // Non-blob or empty values leave no picture, so only the background is painted.
    if (!blob || blob->empty())
        return;
    const auto& bytes = *blob->bytes;
    if (gfx::sniff_picture_format(bytes) == gfx::PictureFormat::gif) {
        auto animation = gfx::decode_gif_animation(bytes);
        // A single-frame GIF, or a player that cannot be created, falls through to still decoding.
        if (animation && animation->frames.size() > 1) {
            m_player = gfx::AnimationPlayer::create(std::move(*animation));
            if (m_player)
                return;
        }
    }
    m_still = gfx::decode_picture(bytes);
}

const gfx::Bitmap* PicBox::shown_picture() const {
    if (m_player)
        return &m_player->canvas();
    return m_still ? &*m_still : nullptr;
}

int PicBox::current_frame() const {
    return m_player ? m_player->current_frame() : 0;
}

void PicBox::paint(gfx::Painter& painter) {
    // Coordinates are local, since the window translates the painter to the control's origin.
    gfx::Rect area{0, 0, rect().width, rect().height};
    painter.fill_rect_colorref(area, m_background_color);
    if (const gfx::Bitmap* picture = shown_picture()) {
        gfx::Rect dest = m_display_mode == PicBoxDisplayMode::stretched
                             ? area
                             : gfx::Rect{0, 0, picture->width(), picture->height()};
        painter.draw_bitmap(*picture, dest);
    }
    // Paint starts playback whenever no timer runs, so enabling playback or a new picture takes
    // effect on the next paint.
    if (m_timer == 0)
        start_playing();
}

void PicBox::start_playing() {
    // Nothing plays without a player, with playback off, or once the animation has finished.
    if (!m_player || !m_play_animation || m_player->finished())
        return;
    m_timer_delay_ms = m_player->current_delay_ms();
    // The timer period is the current frame's delay.
    m_timer = start_timer(std::chrono::milliseconds(m_timer_delay_ms));
}

void PicBox::stop_playing() {
    if (m_timer != 0)
        stop_timer(m_timer);
    m_timer = 0;
}

void PicBox::timer_fired(ControlTimerId timer) {
    if (timer != m_timer || !m_player)
        return;
    // When the player cannot advance, the timer stops.
    if (!m_player->advance()) {
        stop_playing();
        return;
    }
    invalidate();
    // Frames of another delay need a timer of that period.
    if (m_player->current_delay_ms() != m_timer_delay_ms) {
        stop_playing();
        start_playing();
    }
}

void register_picbox() {
    register_control_type(PicBox::type_name, [](const ControlDecl& declaration) {
        return std::make_unique<PicBox>(declaration);
    });
}

} // namespace runtime
