#include "platform/text/code_page.h"

#include <climits>
#include <windows.h>

// The system's own conversions. The program's ANSI code page is 936 whatever the system's is, so
// a Chinese text reads the same on an English or a German Windows.

namespace text {
namespace {

std::optional<UINT> system_code_page(unsigned code_page) {
    switch (code_page) {
    case code_page_utf8:
        return CP_UTF8;
    case code_page_gbk:
    case code_page_ansi:
        return 936u;
    default:
        return std::nullopt;
    }
}

bool fits_int(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

// The kernel32 protocol: measure with no room, then convert only when everything fits.
template <typename Convert, typename Out>
std::optional<std::size_t> measure_then_convert(std::size_t input_size, std::span<Out> out,
                                                Convert convert) {
    if (input_size == 0)
        return 0;
    if (!fits_int(input_size))
        return std::nullopt;
    int needed = convert(nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    auto count = static_cast<std::size_t>(needed);
    if (!out.empty() && count <= out.size() && fits_int(out.size()) &&
        convert(out.data(), static_cast<int>(out.size())) != needed)
        return std::nullopt;
    return count;
}

} // namespace

std::optional<std::size_t> decode_code_page_into(std::string_view bytes, unsigned code_page,
                                                 std::span<char16_t> out) {
    std::optional<UINT> system = system_code_page(code_page);
    if (!system)
        return std::nullopt;
    return measure_then_convert(bytes.size(), out, [&](char16_t* room, int size) {
        return MultiByteToWideChar(*system, 0, bytes.data(), static_cast<int>(bytes.size()),
                                   reinterpret_cast<wchar_t*>(room), size);
    });
}

std::optional<std::size_t> encode_code_page_into(std::u16string_view units, unsigned code_page,
                                                 std::span<char> out) {
    std::optional<UINT> system = system_code_page(code_page);
    if (!system)
        return std::nullopt;
    return measure_then_convert(units.size(), out, [&](char* room, int size) {
        return WideCharToMultiByte(*system, 0, reinterpret_cast<const wchar_t*>(units.data()),
                                   static_cast<int>(units.size()), room, size, nullptr, nullptr);
    });
}

} // namespace text
