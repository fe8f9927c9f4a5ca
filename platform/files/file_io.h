#pragma once

// The core library's file commands on the program's Windows-style code page 936 paths, which
// are mapped to this system's file names by native_path().

#include "platform/text/text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace files {

// True when the file system has an entry of that name (a folder counts).
bool file_exists(std::string_view path);

// The whole content of a regular file, as large as it was when opened; an empty byte set when
// the file is missing, cannot be read, is not a regular file (a folder, or a device or pipe that
// could block or never end) or does not fit in memory.
text::ByteSet read_file(std::string_view path);

// Memory for reading many files one after another: it grows to the largest file read and is kept,
// so reading a file costs neither an allocation nor clearing.
class ReadBuffer {
public:
    // False when the memory cannot be had.
    bool reserve(std::size_t size);
    std::uint8_t* data() { return m_bytes.get(); }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_capacity = 0;
};

// As read_file(), into `buffer` (valid until its next use); empty also for a file larger than
// `max_bytes`.
std::span<const std::uint8_t> read_file(std::string_view path, ReadBuffer& buffer,
                                        std::size_t max_bytes);

// What text::to_text(read_file(path)) gives, the content up to its first zero byte, without
// holding the content twice on the way; empty for a file too large for a text (max_text_length).
text::Text read_text_file(std::string_view path);

// Makes the bytes the file's whole content, creating the file or replacing it; false on any
// failure, which leaves the file as it was (a missing file stays missing, never empty).
bool write_file(std::string_view path, std::span<const std::uint8_t> bytes);

} // namespace files
