#pragma once

// The one place where the program's Windows-style code page 936 paths become file names of this
// system: code page 936 to UTF-8, a leading "Z:" (or "z:") drive stands for the root "/", every
// "\" becomes "/". A relative path is taken from the current directory, which start-up sets to
// the program folder. Other drive letters name nothing here, so such a file is simply missing.

#include <optional>
#include <string>
#include <string_view>

namespace files {

// nullopt for a path on a drive other than Z:, which names no file here.
std::optional<std::string> native_path(std::string_view windows_path);

// The inverse for folders of this system: "/opt/Steam/Tool" is "Z:\opt\Steam\Tool" and the root
// folder is "Z:" (never a trailing backslash). A relative path stays relative ("a/b" is "a\b").
// Characters that code page 936 cannot hold become "?", so such a name does not map back.
std::string windows_path(std::string_view native_utf8_path);

} // namespace files
