/*
 * Formats a date or time through the system's own GetDateFormatW and GetTimeFormatW, always in the
 * Simplified Chinese locale. The code page 936 picture is decoded to UTF-16. The wide call is then
 * made twice, once to ask the size and once to fill a buffer of that size, and the result is
 * encoded back to code page 936. Finally deliver applies the Windows output rules to the caller's
 * buffer. Each lambda captures the converted SYSTEMTIME by reference, so both calls format the
 * same time.
 */
#include "platform/text/code_page.h"
#include "platform/win32/date_time_format.h"

#include <cstring>
#include <optional>
#include <string>
#include <windows.h>

// The system's own formatting in the Simplified Chinese locale, whose names are written in code
// page 936 whatever the system's locale and code page are.

namespace win32 {
namespace {

const ::LCID simplified_chinese =
    MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);

// Copies the UTF-16 units one for one into wchar_t, which is also 16 bits on Windows.
std::wstring wide(const char* cp936) {
    std::u16string units = text::decode_code_page(cp936, text::code_page_gbk).units;
    return {units.begin(), units.end()};
}

// One of the system's format calls: format(picture, out, size) with its output protocol.
template <typename Format>
std::optional<std::string> formatted(const char* picture, Format format) {
    std::wstring wide_picture = wide(picture);
    // The size query counts the terminator; 0 means the system rejected the picture or the date or
    // time.
    int needed = format(wide_picture.c_str(), nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::wstring out(static_cast<std::size_t>(needed), L'\0');
    if (format(wide_picture.c_str(), out.data(), needed) != needed)
        return std::nullopt;
    // Drops the terminator so that deliver can add its own: for "yyyy-MM-dd" needed is 11, the
    // text keeps 10 units and deliver reports 11 again.
    out.resize(static_cast<std::size_t>(needed - 1));
    return text::encode_code_page(std::u16string(out.begin(), out.end()), text::code_page_gbk)
        .bytes;
}

::SYSTEMTIME system_time(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
            t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
}

// The Windows output protocol for a finished text.
int deliver(const std::optional<std::string>& text, char* out, int size) {
    if (!text || size < 0 || (size > 0 && !out))
        return 0;
    int needed = static_cast<int>(text->size()) + 1;
    if (size == 0)
        return needed;
    // A buffer one byte short fails outright and is left unwritten: 10 bytes for an 11-byte result
    // return 0.
    if (needed > size)
        return 0;
    std::memcpy(out, text->c_str(), static_cast<std::size_t>(needed));
    return needed;
}

} // namespace

int GetDateFormatA(LCID /*locale*/, DWORD flags, const SYSTEMTIME* date, const char* picture,
                   char* date_text, int size) {
    // The locale parameter is unnamed and never read.
    if (flags != 0 || !date || !picture)
        return 0;
    ::SYSTEMTIME t = system_time(*date);
    return deliver(formatted(picture,
                             [&](const wchar_t* wide_picture, wchar_t* out, int room) {
                                 return GetDateFormatW(simplified_chinese, 0, &t, wide_picture, out,
                                                       room);
                             }),
                   date_text, size);
}

int GetTimeFormatA(LCID /*locale*/, DWORD flags, const SYSTEMTIME* time, const char* picture,
                   char* time_text, int size) {
    if (flags != 0 || !time || !picture)
        return 0;
    ::SYSTEMTIME t = system_time(*time);
    return deliver(formatted(picture,
                             [&](const wchar_t* wide_picture, wchar_t* out, int room) {
                                 return GetTimeFormatW(simplified_chinese, 0, &t, wide_picture, out,
                                                       room);
                             }),
                   time_text, size);
}

} // namespace win32
