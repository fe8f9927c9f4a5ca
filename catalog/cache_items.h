#pragma once

// The workshop cache's items and their four values, as views into the decoded cache text.
//
// An item is what lies between an "authorsteamid" and the next "youtube" after it; the next item
// is looked for right after the previous "authorsteamid", so items overlap where a "youtube" is
// missing. A value is what follows the first `key" : "` in its item up to the next `",` in
// the item. These are exactly the results of extract_all_between and extract_between with the
// loader's arguments, but no item is copied and no byte is scanned once per item: a cache whose
// items mostly lack "youtube" would otherwise cost memory and time quadratic in its size.

#include "catalog/forward_search.h"

#include <string_view>
#include <vector>

namespace catalog {

inline constexpr std::string_view item_start_delimiter = "authorsteamid";
inline constexpr std::string_view item_end_delimiter = "youtube";
// Every value ends at a double quote followed by a comma.
inline constexpr std::string_view value_end_delimiter = "\",";

// The loader's split, in cache order; do_events runs three times per item.
std::vector<std::string_view> split_cache_items(std::string_view cache_text);

struct ItemValues {
    std::string_view title;
    std::string_view size_label;
    std::string_view file_path;
    std::string_view preview_path;
};

class ItemValueReader {
public:
    explicit ItemValueReader(std::string_view cache_text);

    // `item` must be a view into the same cache text; items read in cache order cost one pass
    // over the text in all.
    ItemValues read(std::string_view item);

private:
    class Field {
    public:
        Field(std::string_view cache_text, std::string_view left_delimiter);
        std::string_view read(std::size_t item_begin, std::size_t item_end);

    private:
        std::string_view m_text;
        std::size_t m_left_length;
        ForwardSearch m_left;
        ForwardSearch m_right;
    };

    std::string_view m_text;
    Field m_title;
    Field m_size_label;
    Field m_file_path;
    Field m_preview_path;
};

} // namespace catalog
