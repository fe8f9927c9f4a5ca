#pragma once

// Label: the runtime's text on a filled background. It fills its whole area with its
// background colour and draws its caption over it with a transparent background, aligned
// within the area, on one line unless word wrap is on, with no prefix-character processing;
// what does not fit is cut at the area's edges.

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/runtime/control.h"

#include <optional>

namespace runtime {

enum class LabelProperty : int {
    caption = 8,
    text_effect = 9,
    border_style = 10,
    gradient_border_width = 11,
    gradient_border_color_1 = 12,
    gradient_border_color_2 = 13,
    gradient_border_color_3 = 14,
    label_font = 15,
    text_color = 16,
    background_color = 17,
    background_picture = 18,
    picture_mode = 19,
    gradient_background_mode = 20,
    gradient_background_color_1 = 21,
    gradient_background_color_2 = 22,
    gradient_background_color_3 = 23,
    horizontal_alignment = 24,
    word_wrap = 25,
    vertical_alignment = 26,
    data_source = 27,
    data_column = 28,
};

class Label final : public Control {
public:
    static constexpr const char* type_name = "Label";

    explicit Label(const ControlDecl& declaration);

    PropertyValue read_own_property(PropertyIndex index) const override;
    void write_own_property(PropertyIndex index, const PropertyValue& value) override;
    void paint(gfx::Painter& painter) override;

private:
    text::Text m_caption;
    std::optional<gfx::Font> m_font; // none: the system's default GUI font
    gfx::ColorRef m_text_color = 0;
    gfx::ColorRef m_background_color = gfx::button_face_colorref;
    int m_horizontal_alignment = 0;
    int m_vertical_alignment = 1;
    bool m_word_wrap = false;
};

void register_label();

} // namespace runtime
