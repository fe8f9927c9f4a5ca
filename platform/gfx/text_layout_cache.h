#pragma once

// Laid-out texts kept while their text, font, rectangle and layout stay the same, so that a
// repaint draws without laying out again. The least recently used go first once the cache holds
// too many, or their texts too many bytes. Not thread-safe: the text renderer holds it under its
// lock.

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/painter.h"
#include "platform/gfx/text_backend.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace gfx {

struct TextLayoutKey {
    std::string_view text;
    const Font& font;
    Size box;
    TextLayout layout;
};

class TextLayoutCache {
public:
    static constexpr std::size_t max_entries = 256;
    static constexpr std::size_t max_text_bytes = 4 * 1024 * 1024;

    using Maker = std::function<std::unique_ptr<TextShape>()>;

    // The shape kept for `key`, else the one `make` gives, kept from now on.
    const TextShape& find_or_make(const TextLayoutKey& key, const Maker& make);

private:
    struct Entry {
        std::string text;
        Font font;
        Size box;
        TextLayout layout;
        std::unique_ptr<TextShape> shape;
        bool matches(const TextLayoutKey& key) const;
    };

    void evict_beyond_limits();

    std::list<Entry> m_entries; // most recently used first
    std::size_t m_text_bytes = 0;
};

} // namespace gfx
