#include "catalog/forward_search.h"

#include "platform/text/text.h"

namespace catalog {

ForwardSearch::ForwardSearch(std::string_view text, std::string_view sought, bool case_insensitive)
    : m_text(text), m_sought(sought), m_case_insensitive(case_insensitive) {}

int ForwardSearch::find(int start) {
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (m_sought.empty() || from >= m_text.size() || !answers_from_last_search(from)) {
        m_found = text::find_text(m_text, m_sought, start, m_case_insensitive);
        m_searched = true;
        m_from = m_path = from;
    }
    return m_found;
}

// Walks the last search's path up to `from`, a run of single-byte characters at a time: the
// walk only moves forward, so over monotone questions it costs one pass over the text.
bool ForwardSearch::answers_from_last_search(std::size_t from) {
    bool before_match = m_found == text::not_found || from < static_cast<std::size_t>(m_found);
    if (!m_searched || from < m_path || !before_match)
        return false;
    while (m_path < from) {
        std::size_t lead = text::first_lead_byte(m_text, m_path, from);
        m_path = lead >= from ? from : lead + 2;
    }
    return m_path == from;
}

} // namespace catalog
