#pragma once

// Conversions of file times: to local time, and to a broken-down date and time.

#include "platform/win32/types.h"

namespace win32 {

// Adds the system time zone's current offset from UTC, daylight saving included, as Windows
// does: the offset in force now, not the one in force at that time, so that converted times keep
// the order of the instants they stand for. Returns 0 when the result leaves the FILETIME range.
BOOL FileTimeToLocalFileTime(const FILETIME* file_time, FILETIME* local_file_time);

// Returns 0 for times from 0x8000000000000000 on, as Windows does.
BOOL FileTimeToSystemTime(const FILETIME* file_time, SYSTEMTIME* system_time);

} // namespace win32
