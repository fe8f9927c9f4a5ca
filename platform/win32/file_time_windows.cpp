/*
 * Forwards both conversions to the system functions, copying each FILETIME and SYSTEMTIME member
 * by member between the program's types and those of windows.h. When the system call fails it
 * returns 0 and leaves the output untouched.
 */
#include "platform/win32/file_time.h"

#include <windows.h>

namespace win32 {
namespace {

::FILETIME system_file_time(const FILETIME& time) {
    return {time.dwLowDateTime, time.dwHighDateTime};
}

} // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, FILETIME* local_file_time) {
    if (!file_time || !local_file_time)
        return 0;
    ::FILETIME from = system_file_time(*file_time), to{};
    if (!::FileTimeToLocalFileTime(&from, &to))
        return 0;
    *local_file_time = {to.dwLowDateTime, to.dwHighDateTime};
    return 1;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time) {
    if (!file_time || !system_time)
        return 0;
    ::FILETIME from = system_file_time(*file_time);
    ::SYSTEMTIME to{};
    // Range limits, such as ticks from 0x8000000000000000 on, are left to the system call.
    if (!::FileTimeToSystemTime(&from, &to))
        return 0;
    *system_time = {to.wYear, to.wMonth,  to.wDayOfWeek, to.wDay,
                    to.wHour, to.wMinute, to.wSecond,    to.wMilliseconds};
    return 1;
}

} // namespace win32
