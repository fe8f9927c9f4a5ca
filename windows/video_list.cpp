#include "windows/video_list.h"

#include "platform/kit/iconbox_ex_operations.h"

#include <array>

namespace windows {
namespace {

struct ElementRow {
    ItemElement element;
    kit::ElementType type;
    gfx::Rect rect; // in the 190 x 110 cell
    int alignment;
};

// Every element wraps its text. The preview path's element lies outside the cell, which does
// not matter since it is hidden on every item.
constexpr bool word_wrap = true;
constexpr std::array element_rows = {
    ElementRow{ItemElement::preview, kit::ElementType::framed_picture, {4, 4, 106, 106}, 1},
    ElementRow{ItemElement::title, kit::ElementType::text, {112, 4, 80, 80}, 4},
    ElementRow{ItemElement::video_path, kit::ElementType::text, {92, 40, 120, 50}, 4},
    ElementRow{ItemElement::open_button, kit::ElementType::button, {115, 90, 35, 18}, 4},
    ElementRow{ItemElement::folder_button, kit::ElementType::button, {155, 90, 35, 18}, 4},
    ElementRow{ItemElement::preview_path, kit::ElementType::button, {215, 70, 35, 18}, 4},
};

} // namespace

void define_item_elements() {
    for (const ElementRow& row : element_rows)
        kit::exui_charuyuansu_IconboxEx(video_list, static_cast<int>(row.element), row.type,
                                        row.rect.x, row.rect.y, row.rect.width, row.rect.height,
                                        word_wrap, row.alignment);
}

void fill_video_list() {}

void refresh_video_list() {
    kit::exui_shuaxin_IconboxEx(video_list);
}

} // namespace windows
