/*
 * Implements the push button control: properties are read and written through a switch on the
 * property number, falling back to Control for any other number, and a write to a ButtonEx
 * property then invalidates. Painting draws the skin picture for the current state at the stored
 * opacity, with the caption centred over it. Mouse events update the hot and pressed flags, and a
 * left release over the button after a left press raises clicked.
 */
#include "platform/kit/button_ex.h"

#include "platform/kit/events.h"
#include "platform/kit/properties.h"
#include "platform/kit/skins.h"

#include <algorithm>

namespace kit {

namespace {

using runtime::PropertyValue;

// Alignment 4 centres both ways as the text renderer splits it (4 / 3 = 1 across, 4 % 3 = 1 down),
// with no word wrap.
constexpr gfx::TextLayout caption_layout{4, false};

ButtonExProperty property_of(runtime::PropertyIndex index) {
    return static_cast<ButtonExProperty>(index.number());
}

} // namespace

ButtonEx::ButtonEx(const runtime::ControlDecl& declaration)
    : Control(declaration), m_caption("EXUI\xB0\xB4\xC5\xA5"), // EXUI按钮
      m_skin(state_skin_of({}, BuiltinSkin::button)),
      m_skin_value(std::int32_t(BuiltinSkin::button)) {}

PropertyValue ButtonEx::read_own_property(runtime::PropertyIndex index) const {
    switch (property_of(index)) {
    case ButtonExProperty::caption:
        return m_caption;
    case ButtonExProperty::skin:
        return m_skin_value;
    case ButtonExProperty::button_font:
        return m_font;
    case ButtonExProperty::text_color:
        return std::int32_t(m_text_color);
    case ButtonExProperty::element_visible:
        return std::int32_t(m_element_visible);
    case ButtonExProperty::alpha:
        return std::int32_t(m_alpha);
    case ButtonExProperty::element_disabled:
        return std::int32_t(m_element_disabled);
    default:
        return Control::read_own_property(index);
    }
}

void ButtonEx::write_own_property(runtime::PropertyIndex index, const PropertyValue& value) {
    switch (property_of(index)) {
    case ButtonExProperty::caption:
        m_caption = runtime::text_of(value);
        break;
    case ButtonExProperty::skin:
        // The written value is kept as given, so reading the property returns it, while m_skin
        // holds the skin it resolves to.
        m_skin_value = value;
        m_skin = state_skin_of(value, BuiltinSkin::button);
        break;
    case ButtonExProperty::button_font:
        // A value that is not a font keeps the current font but still invalidates.
        if (auto* font = std::get_if<gfx::Font>(&value))
            m_font = *font;
        break;
    case ButtonExProperty::text_color:
        m_text_color = gfx::ColorRef(runtime::int_of(value));
        break;
    case ButtonExProperty::element_visible:
        m_element_visible = runtime::bool_of(value);
        break;
    case ButtonExProperty::alpha:
        // Clamped so that it fits the 8-bit opacity used in paint: 300 becomes 255 and -5 becomes
        // 0.
        m_alpha = std::clamp(runtime::int_of(value), 0, 255);
        break;
    case ButtonExProperty::element_disabled:
        m_element_disabled = runtime::bool_of(value);
        break;
    default:
        // Returns instead of breaking, so properties handed to Control do not invalidate here.
        Control::write_own_property(index, value);
        return;
    }
    invalidate();
}

// Disabled comes before everything; pressed shows only while the pointer is still over the button,
// so dragging off while holding shows normal.
ControlState ButtonEx::state() const {
    if (m_element_disabled || disabled())
        return ControlState::disabled;
    if (m_pressed && m_hot)
        return ControlState::pressed;
    if (m_hot)
        return ControlState::hot;
    return ControlState::normal;
}

void ButtonEx::paint(gfx::Painter& painter) {
    gfx::Rect area{0, 0, rect().width, rect().height};
    auto opacity = std::uint8_t(m_alpha);
    draw_state_skin(painter, *m_skin, state(), area, opacity);
    painter.draw_text(area, m_caption, m_font, gfx::argb_from_colorref(m_text_color),
                      caption_layout);
}

bool ButtonEx::inside(gfx::Point local) const {
    return gfx::Rect{0, 0, rect().width, rect().height}.contains(local);
}

void ButtonEx::set_hot(bool hot) {
    if (m_hot == hot)
        return;
    m_hot = hot;
    invalidate();
}

// Ignores other buttons and a disabled control; hot is taken from the position rather than
// assumed.
void ButtonEx::mouse_pressed(const runtime::ControlMouseEvent& event) {
    if (event.button != display::MouseButton::left || state() == ControlState::disabled)
        return;
    m_pressed = true;
    m_hot = inside(event.position);
    invalidate();
}

// The second press of a double-click presses the button again, so each click of the pair
// counts.
void ButtonEx::mouse_double_clicked(const runtime::ControlMouseEvent& event) {
    mouse_pressed(event);
}

// Only a left release that follows a press counts; clicked needs the pointer over the button and
// the control not disabled at release time.
void ButtonEx::mouse_released(const runtime::ControlMouseEvent& event) {
    if (event.button != display::MouseButton::left || !m_pressed)
        return;
    m_pressed = false;
    bool over = inside(event.position);
    m_hot = over;
    invalidate();
    if (over && state() != ControlState::disabled)
        raise_event(ButtonExEvent::clicked);
}

void ButtonEx::mouse_moved(const runtime::ControlMouseEvent& event) {
    set_hot(inside(event.position));
}

void ButtonEx::mouse_left() {
    set_hot(false);
}

// Clearing the press when the disabled property changes means a release that follows cannot raise
// clicked.
void ButtonEx::common_property_changed(runtime::CommonProperty property) {
    if (property == runtime::CommonProperty::disabled)
        m_pressed = false;
}

} // namespace kit
