#include "platform/win32/code_page_conversion.h"

#include <optional>
#include <windows.h>

// The system's own conversions, limited to what the program asks for (as on other systems), with
// code page 0 meaning 936: the program's ANSI code page is 936 whatever the system's is.

namespace win32 {
namespace {

std::optional<::UINT> system_code_page(UINT code_page) {
    if (code_page == 65001)
        return 65001u;
    if (code_page == 936 || code_page == 0)
        return 936u;
    return std::nullopt;
}

} // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, const char* multi_byte, int multi_byte_length,
                        WCHAR* wide, int wide_length) {
    std::optional<::UINT> system = system_code_page(code_page);
    if (!system || flags != 0)
        return 0;
    return ::MultiByteToWideChar(*system, 0, multi_byte, multi_byte_length,
                                 reinterpret_cast<wchar_t*>(wide), wide_length);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* wide, int wide_length,
                        char* multi_byte, int multi_byte_length, const char* default_char,
                        BOOL* used_default_char) {
    std::optional<::UINT> system = system_code_page(code_page);
    if (!system || flags != 0 || default_char || used_default_char)
        return 0;
    return ::WideCharToMultiByte(*system, 0, reinterpret_cast<const wchar_t*>(wide), wide_length,
                                 multi_byte, multi_byte_length, nullptr, nullptr);
}

} // namespace win32
