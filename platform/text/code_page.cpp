#include "platform/text/code_page.h"

#include <unicode/ucnv.h>

#include <memory>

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

Converter open_converter(unsigned code_page) {
    const char* name = converter_name(code_page);
    if (!name)
        return nullptr;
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

} // namespace

Converted decode_code_page(std::string_view bytes, unsigned code_page) {
    Converter converter = open_converter(code_page);
    if (!converter)
        return {};
    Converted result;
    result.units.resize(bytes.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter.get(), result.units.data(),
                                   static_cast<int32_t>(result.units.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    result.units.resize(static_cast<std::size_t>(length));
    result.ok = true;
    return result;
}

Encoded encode_code_page(std::u16string_view units, unsigned code_page) {
    Converter converter = open_converter(code_page);
    if (!converter)
        return {};
    Encoded result;
    result.bytes.resize(units.size() * 3 + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(converter.get(), result.bytes.data(),
                                     static_cast<int32_t>(result.bytes.size()), units.data(),
                                     static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status))
        return {};
    result.bytes.resize(static_cast<std::size_t>(length));
    result.ok = true;
    return result;
}

std::string gbk_to_utf8(std::string_view gbk) {
    Converted wide = decode_code_page(gbk, code_page_gbk);
    if (!wide.ok)
        return {};
    Encoded utf8 = encode_code_page(wide.units, code_page_utf8);
    return utf8.bytes;
}

std::string utf8_to_gbk(std::string_view utf8) {
    Converted wide = decode_code_page(utf8, code_page_utf8);
    if (!wide.ok)
        return {};
    return encode_code_page(wide.units, code_page_gbk).bytes;
}

} // namespace text
