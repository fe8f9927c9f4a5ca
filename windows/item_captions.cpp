/*
 * Caches each title joined with its size label, keyed by both strings' addresses and lengths
 * rather than their text.
 */
#include "windows/item_captions.h"

namespace windows {
namespace {

std::uintptr_t address(std::string_view text) {
    return reinterpret_cast<std::uintptr_t>(text.data());
}

} // namespace

text::SharedText ItemCaptions::caption(const catalog::VideoEntry& entry) {
    // With no size label, the title itself is the caption and nothing is cached.
    if (entry.size_label.empty())
        return entry.title;
    std::string_view title = entry.title;
    std::string_view size_label = entry.size_label;
    Key key{address(title), title.size(), address(size_label), size_label.size()};
    auto [joined, made] = m_joined.try_emplace(key);
    if (made)
        joined->second = text::SharedText(text::Text(title).append(size_label));
    return joined->second;
}

} // namespace windows
