/*
 * Converts between the program's code page 936 paths and Windows UTF-16 names through the shared
 * code page conversion with code_page_gbk.
 */
#include "platform/files/wide_path.h"

#include "platform/text/code_page.h"

namespace files {

std::optional<std::wstring> wide_path(std::string_view cp936_path) {
    if (cp936_path.empty())
        return std::nullopt;
    text::Converted wide = text::decode_code_page(cp936_path, text::code_page_gbk);
    // Bytes that do not decode give no path at all rather than a partial name.
    if (!wide.ok)
        return std::nullopt;
    return std::wstring(wide.units.begin(), wide.units.end());
}

text::Text cp936_path(std::wstring_view wide) {
    // On Windows wchar_t is 16 bits, so each unit carries over unchanged.
    std::u16string units(wide.begin(), wide.end());
    return text::encode_code_page(units, text::code_page_gbk).bytes;
}

} // namespace files
