#pragma once

// The core library's file commands on the program's Windows-style code page 936 paths, which
// are mapped to this system's file names by native_path().

#include "platform/text/text.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace files {

// True when the file system has an entry of that name (a folder counts).
bool file_exists(std::string_view path);

// The whole content of a regular file; an empty byte set when the file is missing, cannot be
// read or is not a regular file (a folder, or a device or pipe that could block or never end).
text::ByteSet read_file(std::string_view path);

// What text::to_text(read_file(path)) gives, the content up to its first zero byte, without
// holding the content twice on the way.
text::Text read_text_file(std::string_view path);

// Makes the bytes the file's whole content, creating the file or replacing it; false on any
// failure, which leaves the file as it was (a missing file stays missing, never empty).
bool write_file(std::string_view path, std::span<const std::uint8_t> bytes);

} // namespace files
