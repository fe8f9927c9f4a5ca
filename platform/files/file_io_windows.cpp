#include "platform/files/file_io.h"
#include "platform/files/wide_path.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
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
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            if (valid())
                CloseHandle(m_handle);
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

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

// Reads up to `size` bytes, the file's size when it was opened: a file that grows while it is
// read cannot make the reader take more than it planned for. A file that shrank gives less.
std::optional<std::size_t> read_up_to(HANDLE file, std::uint8_t* out, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        DWORD room = static_cast<DWORD>(std::min<std::size_t>(size - filled, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, out + filled, room, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

FileHandle open_for_reading(std::string_view path) {
    return open_wide(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     OPEN_EXISTING);
}

// Reads a regular file whole; an empty buffer for anything else, for a file over `max_bytes`,
// and when memory runs out.
template <typename Buffer>
Buffer read_regular_file(std::string_view path, std::size_t max_bytes) {
    FileHandle file = open_for_reading(path);
    if (!file.valid())
        return {};
    std::optional<std::size_t> size = regular_file_size(file.get());
    if (!size || *size > max_bytes)
        return {};
    try {
        Buffer bytes;
        bytes.resize(*size);
        auto filled =
            read_up_to(file.get(), reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        if (!filled)
            return {};
        bytes.resize(*filled);
        return bytes;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool write_all(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &put, nullptr) || put == 0)
            return false;
        written += put;
    }
    return true;
}

// A file made under a name of its own next to a target, and removed again unless it replaced
// the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && !created(); ++attempt) {
            m_name = target + L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                     std::to_wstring(counter++);
            m_file = FileHandle(CreateFileW(m_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!created() && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (!created())
            m_name.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        m_file = FileHandle(INVALID_HANDLE_VALUE);
        if (!m_name.empty())
            DeleteFileW(m_name.c_str());
    }

    bool created() const { return m_file.valid(); }
    bool write(std::span<const std::uint8_t> bytes) { return write_all(m_file.get(), bytes); }
    // On the disk before it replaces anything, so that a crash cannot leave an empty target
    // either; closing can report a write that failed late.
    bool finish() { return FlushFileBuffers(m_file.get()) && m_file.close_checked(); }
    bool replace(const std::wstring& target) {
        if (!MoveFileExW(m_name.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        m_name.clear();
        return true;
    }

private:
    std::wstring m_name;
    FileHandle m_file{INVALID_HANDLE_VALUE};
};

} // namespace

bool file_exists(std::string_view path) {
    std::optional<std::wstring> wide = wide_path(path);
    return wide && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

text::ByteSet read_file(std::string_view path) {
    return read_regular_file<text::ByteSet>(path, SIZE_MAX);
}

std::span<const std::uint8_t> read_file(std::string_view path, ReadBuffer& buffer,
                                        std::size_t max_bytes) {
    FileHandle file = open_for_reading(path);
    if (!file.valid())
        return {};
    std::optional<std::size_t> size = regular_file_size(file.get());
    if (!size || *size > max_bytes || !buffer.reserve(*size))
        return {};
    auto filled = read_up_to(file.get(), buffer.data(), *size);
    if (!filled)
        return {};
    return {buffer.data(), *filled};
}

text::Text read_text_file(std::string_view path) {
    text::Text content = read_regular_file<text::Text>(path, text::max_text_length);
    content.resize(std::min(content.find('\0'), content.size()));
    return content;
}

// The bytes go to a new file beside the target, which then replaces the target in one step: a
// write that fails (a full disk) leaves the target as it was, and never an empty or partial file
// in its place.
bool write_file(std::string_view path, std::span<const std::uint8_t> bytes) {
    std::optional<std::wstring> target = wide_path(path);
    if (!target)
        return false;
    TemporaryFile temporary(*target);
    return temporary.created() && temporary.write(bytes) && temporary.finish() &&
           temporary.replace(*target);
}

} // namespace files
