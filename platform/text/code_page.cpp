#include "platform/text/code_page.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <type_traits>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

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

// The library's own substituting callback skips characters that Unicode calls default-ignorable
// (variation selectors, joiners, tag characters), which would drop them from emoji titles; every
// code point the code page cannot hold becomes one substitute here.
void substitute_every_code_point(const void*, UConverterFromUnicodeArgs* args, const UChar*,
                                 int32_t, UChar32, UConverterCallbackReason reason,
                                 UErrorCode* status) {
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteSub(args, 0, status);
}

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
    status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), substitute_every_code_point, nullptr, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status))
        return nullptr;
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

// The library's conversion of one piece into what is left of `out`, or just its measure.
std::optional<std::size_t> icu_decode(UConverter* converter, std::string_view bytes,
                                      std::span<char16_t> out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter, out.empty() ? nullptr : out.data(),
                                   static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

std::optional<std::size_t> icu_encode(UConverter* converter, std::u16string_view units,
                                      std::span<char> out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(converter, out.empty() ? nullptr : out.data(),
                                     static_cast<int32_t>(out.size()), units.data(),
                                     static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

template <typename Unit>
bool is_ascii_unit(Unit unit) {
    return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80;
}

// Converts with ASCII copied directly and only the runs between handed to the library. This
// gives the library's result unchanged where ASCII is the same character on both sides and
// always ends a character: UTF-8 input, and UTF-16 input written in code page 936.
template <typename In, typename Out, typename Convert>
std::optional<std::size_t> convert_by_runs(std::basic_string_view<In> in, std::span<Out> out,
                                           Convert convert) {
    std::size_t produced = 0;
    std::size_t at = 0;
    while (at < in.size()) {
        std::size_t run = at;
        while (run < in.size() && is_ascii_unit(in[run])) {
            if (produced < out.size())
                out[produced] = static_cast<Out>(in[run]);
            ++produced;
            ++run;
        }
        std::size_t other = run;
        while (other < in.size() && !is_ascii_unit(in[other]))
            ++other;
        if (other > run) {
            auto room = out.subspan(std::min(produced, out.size()));
            std::optional<std::size_t> length = convert(in.substr(run, other - run), room);
            if (!length)
                return std::nullopt;
            produced += *length;
        }
        at = other;
    }
    return produced;
}

} // namespace

std::optional<std::size_t> decode_code_page_into(std::string_view bytes, unsigned code_page,
                                                 std::span<char16_t> out) {
    UConverter* converter = converter_for(code_page);
    if (!converter || !fits_icu(bytes.size()) || !fits_icu(out.size()))
        return std::nullopt;
    if (code_page != code_page_utf8)
        return icu_decode(converter, bytes, out);
    return convert_by_runs(bytes, out, [&](std::string_view run, std::span<char16_t> room) {
        return icu_decode(converter, run, room);
    });
}

std::optional<std::size_t> encode_code_page_into(std::u16string_view units, unsigned code_page,
                                                 std::span<char> out) {
    UConverter* converter = converter_for(code_page);
    if (!converter || !fits_icu(units.size()) || !fits_icu(out.size()))
        return std::nullopt;
    if (code_page == code_page_utf8)
        return icu_encode(converter, units, out);
    return convert_by_runs(units, out, [&](std::u16string_view run, std::span<char> room) {
        return icu_encode(converter, run, room);
    });
}

} // namespace text
