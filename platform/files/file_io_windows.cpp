#include "platform/files/file_io.h"
#include "platform/files/wide_path.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <windows.h>

namespace files {
namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (valid())
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Closing can report a write that failed late, so a writer checks it.
    bool close_checked() { return CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE)); }

private:
    HANDLE m_handle;
};

FileHandle open_wide(std::string_view path, DWORD access, DWORD share, DWORD disposition) {
    std::optional<std::wstring> wide = wide_path(path);
    if (!wide)
        return FileHandle(INVALID_HANDLE_VALUE);
    return FileHandle(CreateFileW(wide->c_str(), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The size of a regular file on a disk; nothing for a pipe, a console or another device, which
// could block or never end (a folder does not open without backup semantics).
std::optional<std::size_t> regular_file_size(HANDLE file) {
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0)
        return std::nullopt;
    return static_cast<std::size_t>(size.QuadPart);
}

template <typename Buffer>
bool read_to_end(HANDLE file, Buffer& bytes, std::size_t expected) {
    // One byte more than expected lets the end show without growing the buffer.
    bytes.resize(expected + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        DWORD room = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + filled, room, &got, nullptr))
            return false;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    return true;
}

template <typename Buffer>
Buffer read_regular_file(std::string_view path) {
    FileHandle file =
        open_wide(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (!file.valid())
        return {};
    std::optional<std::size_t> size = regular_file_size(file.get());
    Buffer bytes;
    if (!size || !read_to_end(file.get(), bytes, *size))
        return {};
    return bytes;
}

} // namespace

bool file_exists(std::string_view path) {
    std::optional<std::wstring> wide = wide_path(path);
    return wide && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

text::ByteSet read_file(std::string_view path) {
    return read_regular_file<text::ByteSet>(path);
}

text::Text read_text_file(std::string_view path) {
    text::Text content = read_regular_file<text::Text>(path);
    content.resize(std::min(content.find('\0'), content.size()));
    return content;
}

bool write_file(std::string_view path, std::span<const std::uint8_t> bytes) {
    FileHandle file = open_wide(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (!file.valid())
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(file.get(), bytes.data() + written, chunk, &put, nullptr) || put == 0)
            return false;
        written += put;
    }
    return file.close_checked();
}

} // namespace files
