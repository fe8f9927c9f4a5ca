#include "platform/text/code_page.h"

#include <algorithm>

// Whole-text conversions over the measuring primitives, which code_page.cpp (ICU) or
// code_page_windows.cpp (kernel32) provide.

namespace text {
namespace {

bool is_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

Converted decode_code_page(std::string_view bytes, unsigned code_page) {
    auto length = decode_code_page_into(bytes, code_page, {});
    if (!length)
        return {};
    Converted result{true, std::u16string(*length, u'\0')};
    if (*length > 0 && decode_code_page_into(bytes, code_page, result.units) != length)
        return {};
    return result;
}

Encoded encode_code_page(std::u16string_view units, unsigned code_page) {
    auto length = encode_code_page_into(units, code_page, {});
    if (!length)
        return {};
    Encoded result{true, std::string(*length, '\0')};
    if (*length > 0 && encode_code_page_into(units, code_page, result.bytes) != length)
        return {};
    return result;
}

// ASCII is the same in both encodings; file names are mostly ASCII, so they skip the tables.
std::string gbk_to_utf8(std::string_view gbk) {
    if (is_ascii(gbk))
        return std::string(gbk);
    Converted wide = decode_code_page(gbk, code_page_gbk);
    if (!wide.ok)
        return {};
    return encode_code_page(wide.units, code_page_utf8).bytes;
}

std::string utf8_to_gbk(std::string_view utf8) {
    if (is_ascii(utf8))
        return std::string(utf8);
    Converted wide = decode_code_page(utf8, code_page_utf8);
    if (!wide.ok)
        return {};
    return encode_code_page(wide.units, code_page_gbk).bytes;
}

} // namespace text
