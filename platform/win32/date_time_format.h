#pragma once

// GetDateFormatA and GetTimeFormatA with a picture, in the system's locale (Simplified Chinese,
// code page 936, whatever locale number is passed).
//
// Date pictures: d, dd (day), ddd, dddd (day name), M, MM (month), MMM, MMMM (month name),
// y, yy (year in the century), yyyy (full year). Time pictures: h, hh (12-hour clock), H, HH
// (24-hour clock), m, mm, s, ss, t, tt (the "上午"/"下午" marker). Text in single quotes, and
// every other character, stands for itself; two single quotes give one.
//
// As on Windows: an output size of 0 returns the size needed, terminator included; an output
// that does not fit, an invalid date or time, or flags other than 0 return 0. The caller passes
// the picture and the time: there is no locale default picture and no "now".

#include "platform/win32/types.h"

namespace win32 {

int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, const char* picture,
                   char* date_text, int size);

int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, const char* picture,
                   char* time_text, int size);

} // namespace win32
