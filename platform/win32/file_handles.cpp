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

class HandleTable {
public:
    HANDLE add(int fd) {
        std::lock_guard lock(m_mutex);
        m_next += 4; // handle values are multiples of 4, as on Windows
        m_descriptors.emplace(m_next, fd);
        return HANDLE{m_next};
    }
    // Runs use(fd) while the handle cannot be closed by another thread; false when not open.
    template <typename Use>
    bool use(HANDLE handle, Use use) {
        std::lock_guard lock(m_mutex);
        auto it = m_descriptors.find(static_cast<std::intptr_t>(handle));
        return it != m_descriptors.end() && use(it->second);
    }
    std::optional<int> remove(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_descriptors.find(static_cast<std::intptr_t>(handle));
        if (it == m_descriptors.end())
            return std::nullopt;
        int fd = it->second;
        m_descriptors.erase(it);
        return fd;
    }

private:
    std::mutex m_mutex;
    std::intptr_t m_next = 0;
    std::unordered_map<std::intptr_t, int> m_descriptors;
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

int open_for_reading(const char* path) {
    if (!path)
        return -1;
    std::optional<std::string> native = files::native_path(path);
    if (!native || native->empty())
        return -1;
    // Without blocking: opening a pipe must not wait for a writer.
    int fd = open(native->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

HANDLE CreateFileA(const char* path, DWORD desired_access, DWORD /*share_mode*/,
                   const void* security_attributes, DWORD creation_disposition,
                   DWORD /*flags_and_attributes*/, const void* template_file) {
    if (desired_access != GENERIC_READ || creation_disposition != OPEN_EXISTING ||
        security_attributes || template_file)
        return INVALID_HANDLE_VALUE;
    int fd = open_for_reading(path);
    return fd < 0 ? INVALID_HANDLE_VALUE : handles().add(fd);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation_time, FILETIME* last_access_time,
                 FILETIME* last_write_time) {
    struct statx status {};
    bool read = handles().use(file, [&](int fd) {
        return statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_ATIME | STATX_MTIME, &status) == 0;
    });
    if (!read)
        return 0;
    if (creation_time)
        *creation_time =
            to_file_time((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime);
    if (last_access_time)
        *last_access_time = to_file_time(status.stx_atime);
    if (last_write_time)
        *last_write_time = to_file_time(status.stx_mtime);
    return 1;
}

BOOL CloseHandle(HANDLE handle) {
    std::optional<int> fd = handles().remove(handle);
    return fd && close(*fd) == 0;
}

} // namespace win32
