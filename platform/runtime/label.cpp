/*
 * Label control. It keeps its caption, optional font, text and background colours, two alignments
 * and word wrap, and reads and writes them by property index; any other index goes to the Control
 * base. Each write to its own properties is followed by a repaint request. Painting fills the
 * background and then draws the caption. register_label adds a factory that builds a Label from
 * its declaration under Label::type_name.
 */
#include "platform/runtime/label.h"

#include "platform/runtime/control_registry.h"

#include <algorithm>
#include <memory>

namespace runtime {

namespace {

LabelProperty property_of(PropertyIndex index) {
    return static_cast<LabelProperty>(index.number());
}

// Alignment values outside 0..2 are clamped rather than rejected, so 5 becomes 2 and -1 becomes 0.
int alignment_of(const PropertyValue& value) {
    return std::clamp(int_of(value), 0, 2);
}

} // namespace

Label::Label(const ControlDecl& declaration)
    : Control(declaration), m_caption("\xB1\xEA\xC7\xA9") {} // 标签

PropertyValue Label::read_own_property(PropertyIndex index) const {
    switch (property_of(index)) {
    case LabelProperty::caption:
        return m_caption;
    case LabelProperty::label_font:
        // With no font set, it reads back as a default-constructed PropertyValue.
        return m_font ? PropertyValue(*m_font) : PropertyValue();
    case LabelProperty::text_color:
        return std::int32_t(m_text_color);
    case LabelProperty::background_color:
        return std::int32_t(m_background_color);
    case LabelProperty::horizontal_alignment:
        return std::int32_t(m_horizontal_alignment);
    case LabelProperty::vertical_alignment:
        return std::int32_t(m_vertical_alignment);
    case LabelProperty::word_wrap:
        return std::int32_t(m_word_wrap);
    default:
        return Control::read_own_property(index);
    }
}

void Label::write_own_property(PropertyIndex index, const PropertyValue& value) {
    switch (property_of(index)) {
    case LabelProperty::caption:
        m_caption = text_of(value);
        break;
    case LabelProperty::label_font:
        // Any value that is not a gfx::Font clears the font, so painting falls back to the default
        // GUI font.
        if (auto* font = std::get_if<gfx::Font>(&value))
            m_font = *font;
        else
            m_font.reset();
        break;
    case LabelProperty::text_color:
        m_text_color = gfx::ColorRef(int_of(value));
        break;
    case LabelProperty::background_color:
        m_background_color = gfx::ColorRef(int_of(value));
        break;
    case LabelProperty::horizontal_alignment:
        m_horizontal_alignment = alignment_of(value);
        break;
    case LabelProperty::vertical_alignment:
        m_vertical_alignment = alignment_of(value);
        break;
    case LabelProperty::word_wrap:
        m_word_wrap = bool_of(value);
        break;
    default:
        Control::write_own_property(index, value);
        // Base properties return here and skip the invalidate below.
        return;
    }
    invalidate();
}

void Label::paint(gfx::Painter& painter) {
    // The area uses control-local coordinates with its origin at 0,0 and the control's size.
    gfx::Rect area{0, 0, rect().width, rect().height};
    painter.fill_rect_colorref(area, m_background_color);
    // Both alignments are packed into one number from 0 to 8, so horizontal 1 with vertical 2
    // gives 5.
    gfx::TextLayout layout{m_horizontal_alignment * 3 + m_vertical_alignment, m_word_wrap};
    painter.draw_text(area, m_caption, m_font.value_or(gfx::default_gui_font()),
                      gfx::argb_from_colorref(m_text_color), layout);
}

void register_label() {
    register_control_type(Label::type_name, [](const ControlDecl& declaration) {
        return std::make_unique<Label>(declaration);
    });
}

} // namespace runtime
