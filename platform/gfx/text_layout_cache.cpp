/*
 * Finds laid-out shapes by scanning a list kept in use order: a hit moves to the front, a miss is
 * made and pushed there, then the back is evicted, with a running byte total of the stored texts
 * kept in step.
 */
#include "platform/gfx/text_layout_cache.h"

namespace gfx {

bool TextLayoutCache::Entry::matches(const TextLayoutKey& key) const {
    return box == key.box && layout == key.layout && text.size() == key.text.size() &&
           font == key.font && text == key.text;
}

const TextShape& TextLayoutCache::find_or_make(const TextLayoutKey& key, const Maker& make) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->matches(key)) {
            // splice relinks the node without copying it, so the shape's address stays the same
            // for the returned reference.
            m_entries.splice(m_entries.begin(), m_entries, it);
            return *m_entries.front().shape;
        }
    }
    m_entries.push_front(Entry{std::string(key.text), key.font, key.box, key.layout, make()});
    m_text_bytes += key.text.size();
    evict_beyond_limits();
    return *m_entries.front().shape;
}

void TextLayoutCache::evict_beyond_limits() {
    // The newest entry stays whatever its size: it is about to be drawn.
    while (m_entries.size() > 1 &&
           (m_entries.size() > max_entries || m_text_bytes > max_text_bytes)) {
        m_text_bytes -= m_entries.back().text.size();
        m_entries.pop_back();
    }
}

} // namespace gfx
