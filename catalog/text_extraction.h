#pragma once

// Cutting texts apart at fixed delimiter texts, the way the workshop cache is taken apart
// without parsing it: positions are 1-based bytes, searches step over double-byte characters,
// and nothing found is an empty result, never an error.

#include "platform/text/text.h"

#include <functional>
#include <string_view>

namespace catalog {

// Visits the content of every stretch from just after a start delimiter to the next end
// delimiter after it, in order, as a view into `text` (empty when the end delimiter lies before
// the content, as an empty one does). The next search begins right after the previous start
// delimiter, so stretches can overlap. Calls text::do_events three times after each visit. An
// empty start delimiter opens no stretch (it would be found at the same place forever).
void visit_between(std::string_view text, std::string_view start_delimiter,
                   std::string_view end_delimiter, bool case_insensitive, int start_position,
                   const std::function<void(std::string_view content)>& visit);

// Empties `segments`, then appends every stretch of visit_between, each dressed as
// [start delimiter] prefix content suffix [end delimiter] and kept only when `length_limit` is 0
// or its length is below `length_limit`. Returns the number of segments stored.
int extract_all_between(std::string_view text, std::string_view start_delimiter,
                        std::string_view end_delimiter, text::TextArray& segments,
                        bool case_insensitive = false, int length_limit = 0,
                        std::string_view prefix = {}, std::string_view suffix = {},
                        bool include_start_delimiter = false, bool include_end_delimiter = false,
                        int start_position = 0);

// The bytes between the first left delimiter at or after `start_position` and the first right
// delimiter after it; empty when either is missing. "#引号" in a delimiter stands for '"'.
text::Text extract_between(std::string_view text, std::string_view left_delimiter,
                           std::string_view right_delimiter, int start_position = 0,
                           bool case_insensitive = false);

} // namespace catalog
