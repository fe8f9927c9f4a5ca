#pragma once

// The system's side of the program folder (system_folder.cpp here, system_folder_windows.cpp on
// Windows).

#include "platform/text/text.h"

namespace files {

// The folder of the program file as a code page 936 path, without a trailing backslash.
text::Text executable_folder();

// Makes `folder` the current directory.
bool enter_folder(const text::Text& folder);

} // namespace files
