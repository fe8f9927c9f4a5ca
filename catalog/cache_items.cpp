#include "catalog/cache_items.h"

#include "catalog/text_extraction.h"
#include "platform/text/text.h"

namespace catalog {
namespace {

// A key directly followed by `" : "`: without a leading quote, so a longer key that ends in the
// key word matches too, as the cache's readers have always taken it.
constexpr std::string_view title_delimiter = "title\" : \"";
constexpr std::string_view size_label_delimiter = "filesizelabel\" : \"";
constexpr std::string_view file_path_delimiter = "file\" : \"";
constexpr std::string_view preview_path_delimiter = "preview\" : \"";

} // namespace

std::vector<std::string_view> split_cache_items(std::string_view cache_text) {
    std::vector<std::string_view> items;
    visit_between(cache_text, item_start_delimiter, item_end_delimiter, false, 0,
                  [&](std::string_view item) { items.push_back(item); });
    return items;
}

ItemValueReader::Field::Field(std::string_view cache_text, std::string_view left_delimiter)
    : m_text(cache_text), m_left_length(left_delimiter.size()), m_left(cache_text, left_delimiter),
      m_right(cache_text, value_end_delimiter) {}

// Searching the whole text from the item's start finds what a search inside the item finds, as
// long as the match lies wholly inside the item: the character path from the item's start is the
// same, and a match that runs past the item's end has no earlier match inside it.
std::string_view ItemValueReader::Field::read(std::size_t item_begin, std::size_t item_end) {
    int left = m_left.find(static_cast<int>(item_begin) + 1);
    if (left == text::not_found || left - 1 + m_left_length > item_end)
        return {};
    std::size_t value_begin = static_cast<std::size_t>(left - 1) + m_left_length;
    int right = m_right.find(static_cast<int>(value_begin) + 1);
    if (right == text::not_found || right - 1 + value_end_delimiter.size() > item_end)
        return {};
    return m_text.substr(value_begin, static_cast<std::size_t>(right - 1) - value_begin);
}

ItemValueReader::ItemValueReader(std::string_view cache_text)
    : m_text(cache_text), m_title(cache_text, title_delimiter),
      m_size_label(cache_text, size_label_delimiter), m_file_path(cache_text, file_path_delimiter),
      m_preview_path(cache_text, preview_path_delimiter) {}

ItemValues ItemValueReader::read(std::string_view item) {
    std::size_t begin = static_cast<std::size_t>(item.data() - m_text.data());
    std::size_t end = begin + item.size();
    // The order in which the values are taken out: title, size label, file, preview.
    ItemValues values;
    values.title = m_title.read(begin, end);
    values.size_label = m_size_label.read(begin, end);
    values.file_path = m_file_path.read(begin, end);
    values.preview_path = m_preview_path.read(begin, end);
    return values;
}

} // namespace catalog
