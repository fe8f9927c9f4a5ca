#include "platform/kit/bitmap_handle.h"

#include <mutex>
#include <unordered_map>

namespace kit {

namespace {

// Handles are numbered from 1 and never reused, so a stale value cannot reach a newer bitmap.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::int32_t, const gfx::Bitmap*> bitmaps;
    std::int32_t last = 0;
};

Registry& registry() {
    static Registry* shared = new Registry; // outlives every group, including static ones
    return *shared;
}

} // namespace

const gfx::Bitmap* BitmapHandle::resolve() const {
    if (is_none())
        return nullptr;
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    auto found = shared.bitmaps.find(m_value);
    return found == shared.bitmaps.end() ? nullptr : found->second;
}

BitmapHandle register_bitmap(const gfx::Bitmap& bitmap) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.bitmaps.emplace(++shared.last, &bitmap);
    return BitmapHandle::from_value(shared.last);
}

void unregister_bitmap(BitmapHandle handle) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.bitmaps.erase(handle.value());
}

} // namespace kit
