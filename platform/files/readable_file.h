#pragma once

// A file open for reading through this system's own calls: the little that the file readers
// (file_reading.cpp, the same on every system) need from each system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace files {

class ReadableFile {
public:
    // Not open when the path names nothing that can be opened for reading.
    explicit ReadableFile(std::string_view path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size of a regular file at this moment; nothing for anything else (a folder, a pipe or
    // a device, which could block or never end) and when the file is not open.
    std::optional<std::size_t> regular_size() const;
    // Reads at most `size` bytes, at least one unless at the end of the file; nothing on a read
    // error.
    std::optional<std::size_t> read_some(std::uint8_t* out, std::size_t size);

private:
    std::intptr_t m_handle; // the system's descriptor or handle
};

// Asks for large pages for memory that is about to be written whole, where the system takes such
// advice: faulting a large buffer in 4 KB at a time costs more than reading a file into it.
void advise_large_pages(void* begin, std::size_t size);

} // namespace files
