#include "platform/kit/groupphoto_ex.h"

#include "platform/gfx/picture_decoder.h"
#include "platform/gfx/stretch.h"

namespace kit {

GroupphotoEx::~GroupphotoEx() {
    dispose_all();
}

bool GroupphotoEx::create(gfx::Size size) {
    std::lock_guard lock(m_mutex);
    dispose_all();
    m_size = size;
    m_ready = size.width > 0 && size.height > 0 && size.width <= gfx::Bitmap::max_side &&
              size.height <= gfx::Bitmap::max_side &&
              static_cast<long long>(size.width) * size.height <= gfx::Bitmap::max_pixels;
    return m_ready;
}

int GroupphotoEx::load(std::span<const std::uint8_t> bytes, std::optional<int> position) {
    gfx::Size size;
    {
        std::lock_guard lock(m_mutex);
        if (!m_ready)
            return -1;
        size = m_size;
    }
    // Decoding runs outside the lock, so painters are never held up by it.
    auto decoded = gfx::decode_picture(bytes, size);
    if (!decoded)
        return -1;
    auto stretched = gfx::stretch_bitmap(*decoded, size);
    decoded.reset();
    if (!stretched)
        return -1;
    auto bitmap = std::make_unique<gfx::Bitmap>(std::move(*stretched));
    std::lock_guard lock(m_mutex);
    int count = int(m_entries.size());
    int number = position.value_or(count + 1);
    if (!m_ready || m_size != size || number < 1 || number > count + 1)
        return -1;
    BitmapHandle handle = register_bitmap(*bitmap);
    m_entries.insert(m_entries.begin() + (number - 1), Entry{std::move(bitmap), handle});
    return number;
}

BitmapHandle GroupphotoEx::handle(int number) const {
    std::lock_guard lock(m_mutex);
    if (number < 1 || number > int(m_entries.size()))
        return {};
    return m_entries[std::size_t(number - 1)].handle;
}

int GroupphotoEx::count() const {
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

bool GroupphotoEx::ready() const {
    std::lock_guard lock(m_mutex);
    return m_ready;
}

gfx::Size GroupphotoEx::size() const {
    std::lock_guard lock(m_mutex);
    return m_size;
}

void GroupphotoEx::dispose_all() {
    for (const Entry& entry : m_entries)
        unregister_bitmap(entry.handle);
    m_entries.clear();
}

bool exui_leichushihua_GroupphotoEx(GroupphotoEx*& cell) {
    delete cell;
    cell = new GroupphotoEx;
    return true;
}

bool exui_chuangjian_GroupphotoEx(GroupphotoEx*& cell, int width, int height) {
    return cell && cell->create({width, height});
}

int exui_zairuweitucongzijieji_GroupphotoEx(GroupphotoEx*& cell,
                                            std::span<const std::uint8_t> bytes,
                                            std::optional<int> position) {
    return cell ? cell->load(bytes, position) : -1;
}

BitmapHandle exui_quweitujubing_GroupphotoEx(GroupphotoEx*& cell, int number) {
    return cell ? cell->handle(number) : BitmapHandle{};
}

bool exui_leixiaohui_GroupphotoEx(GroupphotoEx*& cell) {
    if (!cell)
        return false;
    delete cell;
    cell = nullptr;
    return true;
}

} // namespace kit
