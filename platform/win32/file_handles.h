#pragma once

// CreateFileA, GetFileTime and CloseHandle over this system's files. A handle names a file's time
// stamps, taken as it was opened, in a small table shared by all threads; it holds no file open,
// since the times are all that a handle is asked for.
//
// Only what the program asks for is offered: GENERIC_READ with OPEN_EXISTING; other requests
// fail. The share mode is accepted and has no effect (this system has no share modes). As on
// Windows, a folder cannot be opened this way.

#include "platform/win32/types.h"

namespace win32 {

// `path` is a Windows-style code page 936 path (mapped by files::native_path). Security
// attributes and the template file are not supported and must be null.
HANDLE CreateFileA(const char* path, DWORD desired_access, DWORD share_mode,
                   const void* security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, const void* template_file);

// The file's times as they were when it was opened. The creation time is the birth time where
// the file system records one, else the last-write time. Any of the three outputs may be null.
// Returns 0 for a handle that is not open.
BOOL GetFileTime(HANDLE file, FILETIME* creation_time, FILETIME* last_access_time,
                 FILETIME* last_write_time);

// Returns 0 for a handle that is not open (also one already closed).
BOOL CloseHandle(HANDLE handle);

} // namespace win32
