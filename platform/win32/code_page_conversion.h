#pragma once

// MultiByteToWideChar and WideCharToMultiByte for code pages 65001, 936 and 0 (the system's ANSI
// code page, 936 here), with the Windows protocol: an input length of -1 takes the input up to
// and including its zero terminator; an output size of 0 writes nothing and returns the number of
// units (bytes) needed; an output that does not fit fails. Failure returns 0.
//
// Invalid input is substituted, not rejected (flags 0): U+FFFD for invalid UTF-8, a best-fit
// character or "?" for what code page 936 cannot hold. Only flags 0 are offered, and the caller
// cannot supply a default character of its own or ask whether one was used: those arguments
// must be null.

#include "platform/win32/types.h"

namespace win32 {

int MultiByteToWideChar(UINT code_page, DWORD flags, const char* multi_byte, int multi_byte_length,
                        WCHAR* wide, int wide_length);

int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* wide, int wide_length,
                        char* multi_byte, int multi_byte_length, const char* default_char,
                        BOOL* used_default_char);

} // namespace win32
