#pragma once

// PicBox: the runtime's picture box, showing a still or animated picture.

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

} // namespace runtime
