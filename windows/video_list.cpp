#include "windows/video_list.h"

#include "app/globals.h"
#include "catalog/video_catalogue.h"
#include "platform/files/file_io.h"
#include "platform/kit/groupphoto_ex.h"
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

constexpr std::string_view open_caption = "\xB4\xF2\xBF\xAA";   // 打开
constexpr std::string_view folder_caption = "\xCE\xBB\xD6\xC3"; // 位置

void set_text(int item, ItemElement element, std::string_view text) {
    kit::exui_zhiwenben_IconboxEx(video_list, item, static_cast<int>(element), text);
}

void hide(int item, ItemElement element) {
    kit::exui_zhiyuansukeshi_IconboxEx(video_list, item, static_cast<int>(element), false);
}

// The group keeps the decoded bitmap; the file's bytes go as soon as it has them. A preview
// that does not decode gives no bitmap, and the item shows an empty frame.
kit::BitmapHandle load_preview(const text::Text& preview_path) {
    int number = kit::exui_zairuweitucongzijieji_GroupphotoEx(*app::g_preview_images,
                                                              files::read_file(preview_path));
    return kit::exui_quweitujubing_GroupphotoEx(*app::g_preview_images, number);
}

void fill_item(int item, const catalog::VideoEntry& entry) {
    kit::exui_charuxiangmu_IconboxEx(video_list);
    set_text(item, ItemElement::title, entry.title + entry.size_label);
    set_text(item, ItemElement::video_path, entry.file_path);
    set_text(item, ItemElement::open_button, open_caption);
    set_text(item, ItemElement::folder_button, folder_caption);
    kit::BitmapHandle preview = load_preview(entry.preview_path);
    kit::exui_zhishuzhi_IconboxEx(video_list, item, static_cast<int>(ItemElement::preview),
                                  preview.value());
    hide(item, ItemElement::preview_path);
    hide(item, ItemElement::video_path);
    set_text(item, ItemElement::preview_path, entry.preview_path);
}

} // namespace

void define_item_elements() {
    for (const ElementRow& row : element_rows)
        kit::exui_charuyuansu_IconboxEx(video_list, static_cast<int>(row.element), row.type,
                                        row.rect.x, row.rect.y, row.rect.width, row.rect.height,
                                        word_wrap, row.alignment);
}

void fill_video_list() {
    int count = static_cast<int>(catalog::g_video_entries.size());
    for (int item = 1; item <= count; ++item)
        fill_item(item, catalog::g_video_entries[std::size_t(item) - 1]);
}

void refresh_video_list() {
    kit::exui_shuaxin_IconboxEx(video_list);
}

} // namespace windows
