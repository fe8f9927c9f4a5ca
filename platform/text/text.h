#pragma once

// Texts and byte sets, and the core text operations the program is written against.
//
// A text is a byte string in code page 936 that holds no zero byte; a byte set is a counted
// buffer of bytes that may hold zeros. Positions are 1-based byte positions and -1 means
// "not found", because the program's own routines are defined in those terms.
//
// Searches step over double-byte characters: a byte of 0x80 or above forms one character with
// the byte after it, so no match begins on a trailing byte. Stepping starts at the position the
// search starts from.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

using Text = std::string;
using ByteSet = std::vector<std::uint8_t>;
// One-dimensional text array; element 1 of the program's arrays is index 0 here.
using TextArray = std::vector<Text>;

inline constexpr int not_found = -1;
// Positions are 32-bit: a longer text could not be searched or cut, so none is ever made from a
// file (such a file counts as unreadable).
inline constexpr std::size_t max_text_length = INT32_MAX;

// First occurrence of `sought` that begins at or after `start` (below 1 counts as 1; past the
// last byte gives -1). `case_insensitive` folds ASCII letters only. An empty `sought` is found at
// position 1 whenever the searched range holds at least one byte.
int find_text(std::string_view text, std::string_view sought, int start = 1,
              bool case_insensitive = false);

// The offset of the first byte of 0x80 or above in [from, limit), or `limit` (at most the text's
// size): every offset before it that a character path reaches is a character start of its own.
// Only the bytes before `limit` are read, so a caller pays for the stretch it asks about.
std::size_t first_lead_byte(std::string_view text, std::size_t from,
                            std::size_t limit = std::string_view::npos);

// Last occurrence that lies wholly before `start`; the whole text when `start` is left out.
int find_text_reverse(std::string_view text, std::string_view sought,
                      std::optional<int> start = std::nullopt, bool case_insensitive = false);

// The first n bytes; empty for n of 0 or less.
Text left_text(std::string_view text, int n);

// At most n bytes from `start`; empty when start is below 1 or past the last byte, or n <= 0.
// Cuts bytes without regard to double-byte characters.
Text mid_text(std::string_view text, int start, int n);

int text_length(std::string_view text);

// Replaces occurrences left to right without overlap, at character starts. An empty `sought`
// replaces nothing; a left-out count replaces every occurrence, a count below 1 none.
Text replace_subtext(std::string_view text, std::string_view sought,
                     std::string_view replacement = {}, int start = 1,
                     std::optional<int> count = std::nullopt, bool case_sensitive = false);

ByteSet to_byteset(std::string_view text);
// The bytes before the first zero byte, or all of them when there is none.
Text to_text(const ByteSet& bytes);
Text to_text(std::string_view bytes);
ByteSet zero_byteset(int count);
Text blank_text(int count);

// Dispatches the calling thread's pending window messages. Until a runtime installs its
// dispatcher there is nothing to dispatch.
void do_events();
using DoEventsHook = void (*)();
void set_do_events_hook(DoEventsHook hook);

} // namespace text
