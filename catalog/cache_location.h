#pragma once

// Where Lumora's workshop cache is. The path is remembered between runs in "lumora路径.txt"
// beside the program; when that file is missing the path is derived from the program's own
// place inside the Steam folder and remembered. A program outside the Steam folder tells the
// user so and ends.

#include "platform/text/text.h"

#include <string_view>

namespace catalog {

// The cache path: the remembered file's content up to its first zero byte, untrimmed, or the
// derived path. Runs on the loader's worker thread; outside the Steam folder it does not return.
text::Text locate_workshop_cache();

// The bytes of `text` before the first occurrence of `sought` at or after `start` (below 1
// counts as 1); the empty text when there is none.
text::Text text_before(std::string_view text, std::string_view sought, int start = 0,
                       bool case_insensitive = false);

} // namespace catalog
