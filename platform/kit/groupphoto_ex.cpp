/*
 * Holds a list of bitmaps of one size, numbered from 1, and the kit commands that drive it through
 * a cell pointer. A picture goes in two steps: prepare() decodes and stretches it with no lock
 * held, and store() checks it and inserts it under m_mutex. create() must succeed before anything
 * can be stored; calling it again disposes every entry. Each entry registers its bitmap for a
 * BitmapHandle and unregisters it when disposed.
 */
#include "platform/kit/groupphoto_ex.h"

#include "platform/gfx/picture_decoder.h"
#include "platform/gfx/stretch.h"

#include <new>

namespace kit {

GroupphotoEx::~GroupphotoEx() {
    dispose_all();
}

bool GroupphotoEx::create(gfx::Size size) {
    std::lock_guard lock(m_mutex);
    // Handles of the old entries are unregistered before the size changes, so none outlives its
    // bitmap.
    dispose_all();
    m_size = size;
    m_ready = gfx::Bitmap::allows(size);
    return m_ready;
}

int GroupphotoEx::load(std::span<const std::uint8_t> bytes, std::optional<int> position) {
    if (!ready())
        return -1;
    // Decoding runs outside the lock, so painters are never held up by it.
    return store(prepare(bytes, size()), position);
}

std::optional<gfx::Bitmap> GroupphotoEx::prepare(std::span<const std::uint8_t> bytes,
                                                 gfx::Size size) {
    if (!gfx::Bitmap::allows(size))
        return std::nullopt;
    // Pictures are prepared one after another on each thread: the memory of the last one at full
    // size serves the next, which saves fresh pages, unless it is too large to keep.
    constexpr std::size_t kept_picture_bytes = 1024 * 1024;
    // One spare per thread, so threads preparing at the same time never share it.
    thread_local std::optional<gfx::Bitmap> spare;
    // The picture at full size counts against the decode budget until it has been stretched.
    try {
        return gfx::decode_within_budget(
            [&](gfx::DecodeMemory& memory) -> std::optional<gfx::Bitmap> {
                memory.recycle(spare);
                auto decoded = gfx::decode_picture(bytes, size, memory);
                if (!decoded)
                    return std::nullopt;
                auto stretched = gfx::stretch_bitmap(*decoded, size);
                // A picture over 1 MiB is freed when the lambda returns instead of being kept.
                if (decoded->capacity_bytes() <= kept_picture_bytes)
                    spare = std::move(decoded);
                return stretched;
            });
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

int GroupphotoEx::store(std::optional<gfx::Bitmap> picture, std::optional<int> position) {
    if (!picture)
        return -1;
    try {
        auto bitmap = std::make_unique<gfx::Bitmap>(std::move(*picture));
        std::lock_guard lock(m_mutex);
        int count = int(m_entries.size());
        // With 3 entries, an omitted position gives 4 (append), 1 to 4 are accepted, and 0 or 5
        // give -1.
        int number = position.value_or(count + 1);
        if (!m_ready || m_size != bitmap->size() || number < 1 || number > count + 1)
            return -1;
        // Reserving first means the insert cannot run out of memory after the handle has been
        // registered.
        m_entries.reserve(m_entries.size() + 1);
        BitmapHandle handle = register_bitmap(*bitmap);
        m_entries.insert(m_entries.begin() + (number - 1), Entry{std::move(bitmap), handle});
        return number;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

BitmapHandle GroupphotoEx::handle(int number) const {
    std::lock_guard lock(m_mutex);
    // Number 0, negatives and numbers past the count give an empty handle.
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
    // Any object already in the cell is replaced, so its bitmaps are disposed; this always
    // succeeds.
    delete cell;
    cell = new GroupphotoEx;
    return true;
}

bool exui_chuangjian_GroupphotoEx(GroupphotoEx*& cell, int width, int height) {
    // A cell that was never initialised makes creation fail.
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

int store_prepared_picture(GroupphotoEx*& cell, std::optional<gfx::Bitmap> picture) {
    return cell ? cell->store(std::move(picture)) : -1;
}

bool exui_leixiaohui_GroupphotoEx(GroupphotoEx*& cell) {
    if (!cell)
        return false;
    delete cell;
    // The cell is cleared, so a second release returns false instead of deleting twice.
    cell = nullptr;
    return true;
}

} // namespace kit
