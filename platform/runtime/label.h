#pragma once

// Label: the runtime's one-line or wrapped text on a filled background.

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

} // namespace runtime
