/*
 * Finds the program folder on Windows from the module's wide file name, converted to code page
 * 936. Entering a folder goes through its wide spelling.
 */
#include "platform/files/system_folder.h"
#include "platform/files/wide_path.h"

#include <windows.h>

namespace files {

text::Text executable_folder() {
    std::wstring exe(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    // A length equal to the buffer size means the name was truncated, so the folder is given as
    // the empty text.
    if (length == 0 || length >= exe.size())
        return {};
    exe.resize(length);
    std::size_t separator = exe.find_last_of(L"\\/");
    // With no separator at all, the folder part is empty.
    return cp936_path(std::wstring_view(exe).substr(0, separator == exe.npos ? 0 : separator));
}

bool enter_folder(const text::Text& folder) {
    // "D:" alone names the current directory of drive D, not its root.
    bool drive_only = folder.size() == 2 && folder[1] == ':';
    // Paths other than a bare drive pass as they are, and an empty folder converts to nullopt, so
    // the call fails.
    std::optional<std::wstring> wide = wide_path(drive_only ? folder + "\\" : folder);
    return wide && SetCurrentDirectoryW(wide->c_str());
}

} // namespace files
