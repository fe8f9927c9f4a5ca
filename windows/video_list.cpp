#include "windows/video_list.h"

#include "app/globals.h"
#include "catalog/video_catalogue.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/iconbox_ex_operations.h"
#include "platform/kit/picture_queue.h"
#include "windows/item_captions.h"

#include <array>
#include <mutex>
#include <optional>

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

void set_text(int item, ItemElement element, text::SharedText text) {
    kit::exui_zhiwenben_IconboxEx(video_list, item, static_cast<int>(element), text);
}

void hide(int item, ItemElement element) {
    kit::exui_zhiyuansukeshi_IconboxEx(video_list, item, static_cast<int>(element), false);
}

// Workshop previews are pictures of up to a few MB (the Workshop itself takes at most 1 MB); 32 MiB
// leaves room for large animated ones, while eight files in flight stay within 256 MiB of a
// 32-bit address space. A larger file is no preview, and the item shows an empty frame.
constexpr std::size_t max_preview_file_bytes = std::size_t(32) * 1024 * 1024;

// The previews of every entry, read and decoded on a pool of threads ahead of the items.
kit::PictureQueue prepare_previews(const kit::GroupphotoEx* group) {
    std::vector<text::Text> paths;
    paths.reserve(catalog::g_video_entries.size());
    for (const catalog::VideoEntry& entry : catalog::g_video_entries)
        paths.emplace_back(entry.preview_path);
    gfx::Size size = group ? group->size() : gfx::Size{};
    return kit::PictureQueue(std::move(paths), size, max_preview_file_bytes,
                             kit::PictureQueue::default_threads());
}

// The group keeps the decoded bitmap. A preview that does not decode gives no bitmap, and the
// item shows an empty frame.
kit::BitmapHandle load_preview(std::optional<gfx::Bitmap> picture) {
    int number = kit::store_prepared_picture(*app::g_preview_images, std::move(picture));
    return kit::exui_quweitujubing_GroupphotoEx(*app::g_preview_images, number);
}

void fill_item(int item, const catalog::VideoEntry& entry, std::optional<gfx::Bitmap> preview,
               ItemCaptions& captions) {
    kit::exui_charuxiangmu_IconboxEx(video_list);
    set_text(item, ItemElement::title, captions.caption(entry));
    set_text(item, ItemElement::video_path, entry.file_path);
    set_text(item, ItemElement::open_button, text::SharedText(open_caption));
    set_text(item, ItemElement::folder_button, text::SharedText(folder_caption));
    kit::BitmapHandle handle = load_preview(std::move(preview));
    kit::exui_zhishuzhi_IconboxEx(video_list, item, static_cast<int>(ItemElement::preview),
                                  handle.value());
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

// The globals are released when the program ends, which may happen while the list fills: each
// step takes them under their lock and stops once they are gone. A preview is awaited outside it.
void fill_video_list() {
    std::unique_lock lock(app::g_globals_mutex);
    if (!app::g_preview_images)
        return;
    int count = static_cast<int>(catalog::g_video_entries.size());
    kit::PictureQueue previews = prepare_previews(*app::g_preview_images);
    lock.unlock();
    ItemCaptions captions;
    for (int item = 1; item <= count; ++item) {
        std::optional<gfx::Bitmap> preview = previews.take(std::size_t(item) - 1);
        lock.lock();
        if (!app::g_preview_images)
            return;
        fill_item(item, catalog::g_video_entries[std::size_t(item) - 1], std::move(preview),
                  captions);
        lock.unlock();
    }
}

void refresh_video_list() {
    kit::exui_shuaxin_IconboxEx(video_list);
}

} // namespace windows
