#include "platform/text/code_page.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <unicode/ucnv.h>

namespace text {
namespace {

const char* converter_name(unsigned code_page) {
    switch (code_page) {
    case code_page_utf8:
        return "UTF-8";
    case code_page_gbk:
    case code_page_ansi:
        return "windows-936-2000";
    default:
        return nullptr;
    }
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    // Unmappable characters become the code page's "?"; best-fit (fallback) mappings are used
    // where the table has them, as the system's own conversion does.
    ucnv_setFallback(converter.get(), true);
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return converter;
}

// Opening a converter costs more than converting a file name, and file names are converted once
// per file opened, so every thread keeps its own converters (they are not thread-safe).
UConverter* converter_for(unsigned code_page) {
    thread_local std::array<Converter, 2> converters;
    const char* name = converter_name(code_page);
    if (!name)
        return nullptr;
    Converter& slot = converters[code_page == code_page_utf8 ? 0 : 1];
    if (!slot)
        slot = open_converter(name);
    return slot.get();
}

bool fits_icu(std::size_t size) {
    return size <= static_cast<std::size_t>(INT32_MAX);
}

bool is_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::optional<std::size_t> decode_code_page_into(std::string_view bytes, unsigned code_page,
                                                 std::span<char16_t> out) {
    UConverter* converter = converter_for(code_page);
    if (!converter || !fits_icu(bytes.size()) || !fits_icu(out.size()))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter, out.empty() ? nullptr : out.data(),
                                   static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

std::optional<std::size_t> encode_code_page_into(std::u16string_view units, unsigned code_page,
                                                 std::span<char> out) {
    UConverter* converter = converter_for(code_page);
    if (!converter || !fits_icu(units.size()) || !fits_icu(out.size()))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(converter, out.empty() ? nullptr : out.data(),
                                     static_cast<int32_t>(out.size()), units.data(),
                                     static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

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
