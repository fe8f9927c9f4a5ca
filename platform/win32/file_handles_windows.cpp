#include "platform/files/wide_path.h"
#include "platform/win32/file_handles.h"

#include <optional>
#include <windows.h>

// The system's own file handles. The path is a code page 936 text whatever the system's code
// page is, so it is opened through the wide function.

namespace win32 {
namespace {

// INVALID_HANDLE_VALUE, which windows.h turns into a macro of its own type.
constexpr HANDLE invalid_handle{-1};

HANDLE program_handle(::HANDLE handle) {
    return HANDLE{reinterpret_cast<std::intptr_t>(handle)};
}

::HANDLE system_handle(HANDLE handle) {
    return reinterpret_cast<::HANDLE>(static_cast<std::intptr_t>(handle));
}

void copy(const ::FILETIME& from, FILETIME* to) {
    if (to)
        *to = {from.dwLowDateTime, from.dwHighDateTime};
}

} // namespace

HANDLE CreateFileA(const char* path, DWORD desired_access, DWORD share_mode,
                   const void* security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, const void* template_file) {
    std::optional<std::wstring> wide = path ? files::wide_path(path) : std::nullopt;
    if (desired_access != GENERIC_READ || creation_disposition != OPEN_EXISTING ||
        security_attributes || template_file || !wide)
        return invalid_handle;
    return program_handle(CreateFileW(wide->c_str(), desired_access, share_mode, nullptr,
                                      creation_disposition, flags_and_attributes, nullptr));
}

BOOL GetFileTime(HANDLE file, FILETIME* creation_time, FILETIME* last_access_time,
                 FILETIME* last_write_time) {
    ::FILETIME created{}, accessed{}, written{};
    if (!::GetFileTime(system_handle(file), &created, &accessed, &written))
        return 0;
    copy(created, creation_time);
    copy(accessed, last_access_time);
    copy(written, last_write_time);
    return 1;
}

BOOL CloseHandle(HANDLE handle) {
    return ::CloseHandle(system_handle(handle));
}

} // namespace win32
