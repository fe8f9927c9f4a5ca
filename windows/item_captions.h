#pragma once

// The text that an item's title element shows: the entry's title directly followed by its size
// label. Entries cut from overlapping cache items share their title and size label, and their
// items then share one joined text too, however long the title is.

#include "catalog/video_catalogue.h"
#include "platform/text/shared_text.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace windows {

class ItemCaptions {
public:
    text::SharedText caption(const catalog::VideoEntry& entry);

private:
    // The bytes that title and size label are views of, by address: equal views are one text.
    using Key = std::tuple<std::uintptr_t, std::size_t, std::uintptr_t, std::size_t>;
    std::map<Key, text::SharedText> m_joined;
};

} // namespace windows
