#pragma once

// The EX_UI kit's image group: turns picture bytes into bitmaps of one fixed size, numbered
// from 1, that it owns until it is released. A worker thread may fill the group while the
// user-interface thread paints bitmaps already stored: the list is guarded, and each bitmap
// keeps its address for the group's life, so a resolved handle stays valid until release.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/kit/bitmap_handle.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace kit {

class GroupphotoEx {
public:
    GroupphotoEx() = default;
    ~GroupphotoEx();
    GroupphotoEx(const GroupphotoEx&) = delete;
    GroupphotoEx& operator=(const GroupphotoEx&) = delete;

    // Disposes every bitmap, sets the picture size and makes the group ready; a size no bitmap
    // may have leaves it not ready.
    bool create(gfx::Size size);
    // Decodes, stretches to the group's size and stores the bitmap at `position` (1 to count +
    // 1; appended when omitted). The bitmap's number, or -1 when the group is not ready, the
    // bytes do not decode or the position is out of range.
    int load(std::span<const std::uint8_t> bytes, std::optional<int> position = std::nullopt);
    // load() in two halves, so that pictures can be prepared on other threads ahead of their
    // storing. prepare() decodes and stretches to `size`, touching no group; nothing when the
    // bytes do not decode or memory runs out.
    static std::optional<gfx::Bitmap> prepare(std::span<const std::uint8_t> bytes, gfx::Size size);
    // Stores a prepared picture as load() does; -1 also for none or one of another size.
    int store(std::optional<gfx::Bitmap> picture, std::optional<int> position = std::nullopt);
    // The bitmap stored under `number`, or none.
    BitmapHandle handle(int number) const;

    int count() const;
    bool ready() const;
    gfx::Size size() const;

private:
    struct Entry {
        std::unique_ptr<gfx::Bitmap> bitmap;
        BitmapHandle handle;
    };
    void dispose_all();

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    gfx::Size m_size;
    bool m_ready = false;
};

// The kit's commands. The cell is the 4-byte cell that holds the group object.
bool exui_leichushihua_GroupphotoEx(GroupphotoEx*& cell);
bool exui_chuangjian_GroupphotoEx(GroupphotoEx*& cell, int width, int height);
int exui_zairuweitucongzijieji_GroupphotoEx(GroupphotoEx*& cell,
                                            std::span<const std::uint8_t> bytes,
                                            std::optional<int> position = std::nullopt);
BitmapHandle exui_quweitujubing_GroupphotoEx(GroupphotoEx*& cell, int number);
// The second half of exui_zairuweitucongzijieji_GroupphotoEx, for a picture prepared ahead.
int store_prepared_picture(GroupphotoEx*& cell, std::optional<gfx::Bitmap> picture);
bool exui_leixiaohui_GroupphotoEx(GroupphotoEx*& cell);

} // namespace kit
