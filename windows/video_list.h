#pragma once

// How the video catalogue is shown in the main window's icon list: six elements per item (the
// preview picture, the title with the size label, the hidden video path, "打开", "位置" and
// the hidden preview path), one item per entry in entry order, and a final refresh. The loader
// calls these on its worker thread while the main window is hidden.

#include "forms/ids.h"
#include "platform/kit/control_ref.h"

namespace windows {

inline constexpr kit::ControlRef video_list{forms::MainWindow, forms::video_list};

// The elements of every item, numbered as the list numbers them.
enum class ItemElement : int {
    preview = 1,
    title = 2,
    video_path = 3,
    open_button = 4,
    folder_button = 5,
    preview_path = 6,
};

// Side of the bitmaps that the image group stretches every preview to.
inline constexpr int preview_side = 106;

// Defines the six elements; before any item exists.
void define_item_elements();
// Appends one item per entry of the catalogue, in entry order, each with its preview picture.
void fill_video_list();
void refresh_video_list();

} // namespace windows
