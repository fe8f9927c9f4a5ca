#pragma once

// find_text for one sought text in one text, asked again and again from start positions that
// never move back, as when a cache is scanned item by item. A start that lies on the character
// path of the previous search and not past its match has the same answer, so the text is
// scanned about once overall instead of once per question; any other start searches afresh.
// Every answer is exactly text::find_text's.

#include <cstddef>
#include <string_view>

namespace catalog {

class ForwardSearch {
public:
    ForwardSearch(std::string_view text, std::string_view sought, bool case_insensitive = false);

    int find(int start);

private:
    bool answers_from_last_search(std::size_t from);

    std::string_view m_text;
    std::string_view m_sought;
    bool m_case_insensitive;
    bool m_searched = false;
    std::size_t m_from = 0; // 0-based start of the last search
    std::size_t m_path = 0; // a character start on that search's path, m_from <= m_path
    int m_found = 0;        // its answer
};

} // namespace catalog
