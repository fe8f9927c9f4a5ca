/*
 * Builds the runtime declaration of the loading window from three independent pieces: its property
 * settings, a label and a picture box, each made fresh by a helper below. loading_window_form puts
 * them together. The label takes the top 16 rows, and the picture box starts right under it at y
 * 16. Nothing is kept between calls. The only outside input is the animation's bytes, which come
 * from the embedded picture table.
 */
#include "forms/loading_window_form.h"

#include "forms/form_values.h"
#include "forms/ids.h"
#include "forms/pictures/pictures.h"
#include "platform/runtime/label.h"
#include "platform/runtime/picbox.h"

namespace forms {

namespace {

using runtime::LabelProperty;
using runtime::PicBoxProperty;
using runtime::WindowProperty;

constexpr std::uint32_t button_face = 0xFF000000;
// These three colours feed only the label: grey and white for its gradient border and gradient
// background, white for its text and black for its plain background.
constexpr std::uint32_t grey = rgb(128, 128, 128);
constexpr std::uint32_t white = rgb(255, 255, 255);
constexpr std::uint32_t black = rgb(0, 0, 0);

// Each call returns a new vector. Compared with MainWindow's settings, this one has an empty title
// and the control box off, is not movable, is left out of the taskbar and is rounded rather than
// rectangular. Escape still closes it.
std::vector<runtime::PropertySetting> window_properties() {
    return {
        setting(WindowProperty::window_title, ""),
        setting(WindowProperty::border_style, 0),
        setting(WindowProperty::background_color, button_face),
        setting(WindowProperty::picture_mode, 1),
        setting(WindowProperty::music_play_count, 0),
        setting(WindowProperty::control_box, false),
        setting(WindowProperty::maximize_box, false),
        setting(WindowProperty::minimize_box, true),
        setting(WindowProperty::window_state, runtime::WindowStateValue::centred),
        setting(WindowProperty::movable, false),
        setting(WindowProperty::enter_moves_focus, false),
        setting(WindowProperty::esc_closes, true),
        setting(WindowProperty::f1_opens_help, false),
        setting(WindowProperty::help_file, ""),
        setting(WindowProperty::help_context, 0),
        setting(WindowProperty::show_in_taskbar, false),
        setting(WindowProperty::drag_anywhere, false),
        setting(WindowProperty::window_shape, runtime::WindowShapeValue::rounded),
        setting(WindowProperty::always_on_top, false),
        setting(WindowProperty::keep_caption_active, false),
        setting(WindowProperty::window_class_name, ""),
    };
}

// The label has id progress_label and sits at 0,0. It is as wide as the 400-pixel window and 16
// rows high. The caption set here is the text it shows when the window is created. The gradient
// colours are set even though both gradient modes are 0.
runtime::ControlDecl label_control() {
    return control("Label",
                   "\xB1\xEA\xC7\xA9"
                   "1", // 标签1
                   progress_label, {0, 0, 400, 16}, true,
                   {
                       setting(LabelProperty::caption, "\xB1\xEA\xC7\xA9"), // 标签
                       setting(LabelProperty::text_effect, 0),
                       setting(LabelProperty::border_style, 0),
                       setting(LabelProperty::gradient_border_width, 8),
                       setting(LabelProperty::gradient_border_color_1, grey),
                       setting(LabelProperty::gradient_border_color_2, white),
                       setting(LabelProperty::gradient_border_color_3, grey),
                       setting(LabelProperty::text_color, white),
                       setting(LabelProperty::background_color, black),
                       setting(LabelProperty::picture_mode, 1),
                       setting(LabelProperty::gradient_background_mode, 0),
                       setting(LabelProperty::gradient_background_color_1, grey),
                       setting(LabelProperty::gradient_background_color_2, white),
                       setting(LabelProperty::gradient_background_color_3, grey),
                       setting(LabelProperty::horizontal_alignment, 1),
                       setting(LabelProperty::word_wrap, false),
                       setting(LabelProperty::vertical_alignment, 1),
                       setting(LabelProperty::data_source, ""),
                       setting(LabelProperty::data_column, ""),
                   });
}

// The picture box starts at y 16, just below the label's 16 rows. play_animation is true, so the
// progress GIF is declared as animated. picture() wraps the bytes from pictures::progress_gif,
// whose lookup asserts that the embedded file exists.
runtime::ControlDecl picture_control() {
    return control("PicBox",
                   "\xCD\xBC\xC6\xAC\xBF\xF2"
                   "1", // 图片框1
                   loading_picture, {0, 16, 400, 300}, true,
                   {
                       setting(PicBoxProperty::border_style, 0),
                       setting(PicBoxProperty::background_color, button_face),
                       setting(PicBoxProperty::picture, picture(pictures::progress_gif())),
                       setting(PicBoxProperty::display_mode, 1),
                       setting(PicBoxProperty::play_animation, true),
                       setting(PicBoxProperty::data_source, ""),
                       setting(PicBoxProperty::data_column, ""),
                   });
}

} // namespace

// Unlike MainWindow, this window is declared visible and binds no events. The controls are listed
// label first, matching ids 201 and 202. The 50,50 geometry is the stored position, while the
// window_state setting asks for a centred placement.
runtime::WindowDecl loading_window_form() {
    runtime::WindowDecl window;
    window.id = LoadingWindow;
    window.name = "LoadingWindow";
    window.geometry = {50, 50, 400, 300};
    window.visible = true;
    window.properties = window_properties();
    window.controls = {label_control(), picture_control()};
    return window;
}

} // namespace forms
