#pragma once

// Decoding of the workshop cache text: percent-decoding over the raw bytes, then UTF-8 to code
// page 936 through the kernel32 conversions. Nothing here fails: invalid input is substituted
// and a failed step gives a shorter or empty result.

#include "platform/text/text.h"

#include <cstdint>
#include <string_view>

namespace catalog {

// Percent-decodes every byte of `text`; with `to_ansi` the result is then converted from UTF-8 to
// code page 936. A zero byte that decoding produces ends the result. The text is taken by value
// so that a caller who no longer needs it can move it in and the cache is not held twice.
text::Text decode_cache_text(text::Text text, bool to_ansi = false);

// A "%" and the next two bytes, whatever they are, become one byte; a "%" with fewer than two
// bytes after it is kept as it is, with what follows it. The byte set shrinks by 2 for every
// sequence decoded and nothing outside it is read or written.
void percent_decode_in_place(text::ByteSet& bytes);
void percent_decode_in_place(text::Text& bytes);

// Converted in place, a piece at a time, so that a large text is never held twice.
text::Text utf8_to_ansi(text::Text utf8);

// UTF-16 code units, little-endian, followed by one zero unit; empty when the conversion fails.
text::ByteSet multibyte_to_wide(std::string_view text, unsigned code_page = 65001);

// The units up to the first zero unit (or all whole units when there is none), written in
// `code_page` (0 is the system's ANSI code page).
text::Text wide_to_multibyte(const text::ByteSet& wide, unsigned code_page = 0);

// The address of the first byte; null for an empty byte set.
const std::uint8_t* byteset_data_pointer(const text::ByteSet& bytes);
// The address that a text or a byte set holds.
char* byteset_pointer(text::Text& text);
std::uint8_t* byteset_pointer(text::ByteSet& bytes);

} // namespace catalog
