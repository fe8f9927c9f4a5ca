#pragma once

// A reference to a bitmap that an image group owns, as list elements keep it in their value: a
// plain number, -1 for none. The number is looked up, never taken for an address, so a value
// that no group gave out resolves to nothing, and a released group's bitmaps resolve to nothing.

#include "platform/gfx/bitmap.h"

#include <cstdint>

namespace kit {

class BitmapHandle {
public:
    static constexpr std::int32_t none_value = -1;

    BitmapHandle() = default;
    static BitmapHandle from_value(std::int32_t value) { return BitmapHandle(value); }

    std::int32_t value() const { return m_value; }
    bool is_none() const { return m_value == none_value; }
    // The bitmap, valid until its group releases it; nullptr for none or an unknown value.
    const gfx::Bitmap* resolve() const;

    friend bool operator==(BitmapHandle, BitmapHandle) = default;

private:
    explicit BitmapHandle(std::int32_t value) : m_value(value) {}
    std::int32_t m_value = none_value;
};

// The registry behind the handles, used by the image groups that own the bitmaps.
BitmapHandle register_bitmap(const gfx::Bitmap& bitmap);
void unregister_bitmap(BitmapHandle handle);

} // namespace kit
