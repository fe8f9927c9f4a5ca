#pragma once

// Conversions between the program's code page 936 texts and the encodings of the system around
// it. Invalid input is substituted, never rejected: U+FFFD when reading, a best-fit character or
// "?" when writing code page 936.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace text {

inline constexpr unsigned code_page_utf8 = 65001;
inline constexpr unsigned code_page_gbk = 936;
// The system's ANSI code page (0) is code page 936 here.
inline constexpr unsigned code_page_ansi = 0;

// Unknown code pages give std::nullopt-like empty results through `ok`.
struct Converted {
    bool ok = false;
    std::u16string units;
};
struct Encoded {
    bool ok = false;
    std::string bytes;
};

Converted decode_code_page(std::string_view bytes, unsigned code_page);
Encoded encode_code_page(std::u16string_view units, unsigned code_page);

// Size-query primitives: the number of units (bytes) the whole conversion gives, written into
// `out` only when they all fit; nullopt for an unknown code page. An empty `out` only measures,
// without allocating the output.
std::optional<std::size_t> decode_code_page_into(std::string_view bytes, unsigned code_page,
                                                 std::span<char16_t> out);
std::optional<std::size_t> encode_code_page_into(std::u16string_view units, unsigned code_page,
                                                 std::span<char> out);

std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);

} // namespace text
