#include "platform/files/file_io.h"
#include "platform/files/readable_file.h"
#include "platform/files/wide_path.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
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

ReadableFile::ReadableFile(std::string_view path)
    : m_handle(reinterpret_cast<std::intptr_t>(
          open_wide(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    OPEN_EXISTING)
              .release())) {}

ReadableFile::~ReadableFile() {
    auto file = reinterpret_cast<HANDLE>(m_handle);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

// Only a file on a disk: a pipe, a console or another device could block or never end (a folder
// does not open without backup semantics).
std::optional<std::size_t> ReadableFile::regular_size() const {
    auto file = reinterpret_cast<HANDLE>(m_handle);
    LARGE_INTEGER size{};
    if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > SIZE_MAX)
        return std::nullopt;
    return static_cast<std::size_t>(size.QuadPart);
}

std::optional<std::size_t> ReadableFile::read_some(std::uint8_t* out, std::size_t size) {
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), out,
                  static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &got, nullptr))
        return std::nullopt;
    return got;
}

// Large pages on Windows need a privilege that programs do not hold.
void advise_large_pages(void*, std::size_t) {}

bool file_exists(std::string_view path) {
    std::optional<std::wstring> wide = wide_path(path);
    return wide && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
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
