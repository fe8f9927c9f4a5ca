/*
 * Cuts texts at delimiter texts using 1-based positions. visit_between finds each start delimiter
 * in turn and pairs it with the next end delimiter, handing the stretch between them to a callback
 * as a view. extract_all_between builds dressed copies from those views. extract_between makes a
 * single pairing after turning quote placeholders into quotes.
 */
#include "catalog/text_extraction.h"

#include "catalog/forward_search.h"

namespace catalog {
namespace {

constexpr std::string_view quote_placeholder = "#\xD2\xFD\xBA\xC5"; // #引号

text::Text with_quotes(std::string_view delimiter) {
    // Only the delimiters are rewritten; the searched text is taken as it is, so a placeholder
    // inside it is not a quote.
    return text::replace_subtext(delimiter, quote_placeholder, "\"", 1, std::nullopt, true);
}

// mid_text(text, from, end - from) as a view; empty when end lies before from.
std::string_view between(std::string_view text, int from, int end) {
    // Converts from 1-based to 0-based: from 3 and end 6 give substr(2, 3).
    std::size_t offset = static_cast<std::size_t>(from - 1);
    return end > from ? text.substr(offset, static_cast<std::size_t>(end - from))
                      : text.substr(offset, 0);
}

} // namespace

void visit_between(std::string_view text, std::string_view start_delimiter,
                   std::string_view end_delimiter, bool case_insensitive, int start_position,
                   const std::function<void(std::string_view content)>& visit) {
    if (start_delimiter.empty())
        return;
    // Overlapping stretches ask for the end delimiter from ever later starts: answered once.
    ForwardSearch end_search(text, end_delimiter, case_insensitive);
    int position = start_position;
    while (true) {
        int start = text::find_text(text, start_delimiter, position, case_insensitive);
        if (start == text::not_found)
            return;
        // Traced on "xA1A2By" with A and B: the A at 2 gives content 3 and the B at 6, so "1A2";
        // the search from 3 finds the A at 4, giving "2"; the search from 5 finds no A.
        int content = start + text::text_length(start_delimiter);
        int end = end_search.find(content);
        if (end == text::not_found)
            return;
        visit(between(text, content, end));
        // Called after each stretch found, whether or not the caller keeps it.
        text::do_events();
        text::do_events();
        text::do_events();
        // Resuming at the content rather than after the end delimiter lets stretches overlap.
        // Since the start delimiter is not empty, the content lies past the start, so the loop
        // advances.
        position = content;
    }
}

int extract_all_between(std::string_view text, std::string_view start_delimiter,
                        std::string_view end_delimiter, text::TextArray& segments,
                        bool case_insensitive, int length_limit, std::string_view prefix,
                        std::string_view suffix, bool include_start_delimiter,
                        bool include_end_delimiter, int start_position) {
    // Swapping with an empty array frees the old storage as well as clearing it.
    text::TextArray().swap(segments);
    visit_between(text, start_delimiter, end_delimiter, case_insensitive, start_position,
                  [&](std::string_view content) {
                      text::Text segment;
                      if (include_start_delimiter)
                          segment += start_delimiter;
                      segment += prefix;
                      segment += content;
                      segment += suffix;
                      if (include_end_delimiter)
                          segment += end_delimiter;
                      // The limit is measured on the dressed segment; a negative limit keeps none.
                      if (length_limit == 0 || text::text_length(segment) < length_limit)
                          segments.push_back(std::move(segment));
                  });
    return static_cast<int>(segments.size());
}

text::Text extract_between(std::string_view text, std::string_view left_delimiter,
                           std::string_view right_delimiter, int start_position,
                           bool case_insensitive) {
    text::Text left = with_quotes(left_delimiter);
    text::Text right = with_quotes(right_delimiter);
    int start = text::find_text(text, left, start_position, case_insensitive);
    if (start == text::not_found)
        return {};
    // The length is that of the rewritten delimiter, so a placeholder counts as the one quote byte
    // it became.
    int content = start + text::text_length(left);
    int end = text::find_text(text, right, content, case_insensitive);
    if (end == text::not_found)
        return {};
    return text::mid_text(text, content, end - content);
}

} // namespace catalog
