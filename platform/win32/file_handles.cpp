#include "platform/win32/file_handles.h"

#include "platform/files/path.h"

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace win32 {
namespace {

// A file's time stamps, taken when it was opened: that is all a handle is used for, so it holds
// no file descriptor. A system call here costs as much as the rest of a file-time query.
struct OpenFile {
    FILETIME creation;
    FILETIME last_access;
    FILETIME last_write;
};

class HandleTable {
public:
    HANDLE add(const OpenFile& file) {
        std::lock_guard lock(m_mutex);
        m_next += 4; // handle values are multiples of 4, as on Windows
        m_files.emplace(m_next, file);
        return HANDLE{m_next};
    }
    std::optional<OpenFile> find(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_files.find(static_cast<std::intptr_t>(handle));
        if (it == m_files.end())
            return std::nullopt;
        return it->second;
    }
    bool remove(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        return m_files.erase(static_cast<std::intptr_t>(handle)) == 1;
    }

private:
    std::mutex m_mutex;
    std::intptr_t m_next = 0;
    std::unordered_map<std::intptr_t, OpenFile> m_files;
};

HandleTable& handles() {
    static HandleTable table;
    return table;
}

constexpr std::int64_t unix_epoch_in_file_time_seconds = 11644473600; // 1601-01-01 to 1970-01-01

FILETIME to_file_time(const statx_timestamp& stamp) {
    std::int64_t seconds = stamp.tv_sec + unix_epoch_in_file_time_seconds;
    std::uint64_t ticks =
        seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds) * 10'000'000 + stamp.tv_nsec / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::optional<OpenFile> open_for_reading(const char* path) {
    if (!path)
        return std::nullopt;
    std::optional<std::string> native = files::native_path(path);
    if (!native || native->empty())
        return std::nullopt;
    // What an open for reading would refuse is refused without opening: two system calls where
    // open, statx and close take three. access() checks read permission as open does, for the
    // real user and group, which are the effective ones (the program is never set-user-ID). A
    // socket cannot be opened at all.
    struct statx status {};
    unsigned wanted = STATX_TYPE | STATX_BTIME | STATX_ATIME | STATX_MTIME;
    if (statx(AT_FDCWD, native->c_str(), 0, wanted, &status) != 0 || S_ISDIR(status.stx_mode) ||
        S_ISSOCK(status.stx_mode) || access(native->c_str(), R_OK) != 0)
        return std::nullopt;
    bool born = status.stx_mask & STATX_BTIME;
    return OpenFile{to_file_time(born ? status.stx_btime : status.stx_mtime),
                    to_file_time(status.stx_atime), to_file_time(status.stx_mtime)};
}

} // namespace

HANDLE CreateFileA(const char* path, DWORD desired_access, DWORD /*share_mode*/,
                   const void* security_attributes, DWORD creation_disposition,
                   DWORD /*flags_and_attributes*/, const void* template_file) {
    if (desired_access != GENERIC_READ || creation_disposition != OPEN_EXISTING ||
        security_attributes || template_file)
        return INVALID_HANDLE_VALUE;
    std::optional<OpenFile> file = open_for_reading(path);
    return file ? handles().add(*file) : INVALID_HANDLE_VALUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation_time, FILETIME* last_access_time,
                 FILETIME* last_write_time) {
    std::optional<OpenFile> open_file = handles().find(file);
    if (!open_file)
        return 0;
    if (creation_time)
        *creation_time = open_file->creation;
    if (last_access_time)
        *last_access_time = open_file->last_access;
    if (last_write_time)
        *last_write_time = open_file->last_write;
    return 1;
}

BOOL CloseHandle(HANDLE handle) {
    return handles().remove(handle);
}

} // namespace win32
