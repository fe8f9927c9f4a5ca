#pragma once

// The Windows data types and constants of the kernel32 functions the program declares, with
// their Windows names so that a call reads as it would on Windows. Only what the program uses.

#include <cstdint>

namespace win32 {

using BOOL = int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned;
using LCID = DWORD;
// UTF-16 code unit (wchar_t is 16 bits wide on Windows only).
using WCHAR = char16_t;

// An opaque handle; the values themselves mean nothing outside this layer.
enum class HANDLE : std::intptr_t {};
inline constexpr HANDLE INVALID_HANDLE_VALUE = HANDLE{-1};

// 100-nanosecond intervals since 1601-01-01 00:00 UTC (or local time, after conversion).
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0; // 0 is Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD OPEN_EXISTING = 3;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

} // namespace win32
