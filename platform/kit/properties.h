#pragma once

// Own property indexes of the EX_UI kit's controls (the common ones, 0 to 7, are the runtime's).
// Indexes that the kit keeps but gives no meaning to have no name here.

namespace kit {

enum class WindowExProperty : int {
    frame_border_type = 8,
    frame_outer_color = 9,
    frame_inner_color = 10,
    frame_skin = 11,
    frame_extra_skin = 12,
    control_button_skins = 14,
    frame_show_icon = 15,
    frame_show_title = 16,
    frame_control_buttons = 17,
    frame_resizable = 18,
    frame_drag_mode = 19,
    frame_units_over_title = 20,
    window_alpha = 23,
    frame_title_font = 24,
    frame_title_color = 25,
    frame_visible = 26,
    frame_icon = 32,
    frame_title = 33,
    frame_disabled = 35,
    control_button_fade_interval = 36,
    skin_set = 37,
    frame_skin_number = 39,
    frame_extra_skin_number = 40,
    sub_component_mode = 42,
};

enum class ButtonExProperty : int {
    caption = 8,
    skin = 9,
    button_font = 10,
    text_color = 11,
    element_visible = 12,
    alpha = 13,
    element_cursor = 14,
    element_disabled = 15,
    fade_interval = 16,
    skin_number = 17,
};

enum class IconboxExProperty : int {
    item_width = 8,
    item_height = 9,
    item_spacing_x = 10,
    item_spacing_y = 11,
    paged_layout = 12,
    multi_select = 13,
    scroll_bar_mode = 14,
    edit_text = 15,
    skin = 16,
    element_visible = 17,
    alpha = 18,
    element_cursor = 19,
    element_disabled = 20,
    skin_number = 21,
};

} // namespace kit
