#pragma once

// Windows: the program's code page 936 paths become the system's UTF-16 file names, so that
// Chinese names work whatever the system's own code page is. Paths are native Windows paths.

#include "platform/text/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace files {

// nullopt for the empty path, which names no file.
std::optional<std::wstring> wide_path(std::string_view cp936_path);

// The inverse, for names the system gives: characters code page 936 cannot hold become "?".
text::Text cp936_path(std::wstring_view wide);

} // namespace files
