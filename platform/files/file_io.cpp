#include "platform/files/file_io.h"

#include "platform/files/path.h"
#include "platform/files/readable_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    // Closing can report a write that failed late, so a writer checks it.
    bool close_checked() { return close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

FileDescriptor open_native(std::string_view path, int flags, mode_t mode = 0) {
    std::optional<std::string> native = native_path(path);
    if (!native || native->empty())
        return FileDescriptor(-1);
    return FileDescriptor(open(native->c_str(), flags | O_CLOEXEC, mode));
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        written += static_cast<std::size_t>(put);
    }
    return true;
}

// A file made under a name of its own next to a target, and removed again unless it replaced
// the target. It is created like any new file (0666 less the umask), so the target gets the
// permissions a file created in place would have had.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && !created(); ++attempt) {
            m_name = target + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
            m_file = FileDescriptor(
                open(m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
            if (!created() && errno != EEXIST)
                break;
        }
        if (!created())
            m_name.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!m_name.empty())
            unlink(m_name.c_str());
    }

    bool created() const { return m_file.valid(); }
    bool write(std::span<const std::uint8_t> bytes) { return write_all(m_file.fd(), bytes); }
    // On the disk before it replaces anything, so that a crash cannot leave an empty target
    // either; closing can report a write that failed late.
    bool finish() { return fsync(m_file.fd()) == 0 && m_file.close_checked(); }
    bool replace(const std::string& target) {
        if (rename(m_name.c_str(), target.c_str()) != 0)
            return false;
        m_name.clear();
        return true;
    }

private:
    std::string m_name;
    FileDescriptor m_file{-1};
};

} // namespace

// Opened without blocking, so that a pipe without a writer cannot hold the caller.
ReadableFile::ReadableFile(std::string_view path)
    : m_handle(open_native(path, O_RDONLY | O_NONBLOCK | O_NOCTTY).release()) {}

ReadableFile::~ReadableFile() {
    if (m_handle >= 0)
        close(int(m_handle));
}

std::optional<std::size_t> ReadableFile::regular_size() const {
    struct stat status {};
    if (m_handle < 0 || fstat(int(m_handle), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > SIZE_MAX)
        return std::nullopt;
    return static_cast<std::size_t>(status.st_size);
}

std::optional<std::size_t> ReadableFile::read_some(std::uint8_t* out, std::size_t size) {
    for (;;) {
        ssize_t got = read(int(m_handle), out, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

// Only whole huge pages inside the buffer can be advised; a buffer of fewer than two gains
// nothing worth a system call.
void advise_large_pages(void* begin, std::size_t size) {
    constexpr std::size_t huge_page = 2 * 1024 * 1024;
    if (size < 2 * huge_page)
        return;
    auto start = reinterpret_cast<std::uintptr_t>(begin);
    std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
    std::uintptr_t last = (start + size) & ~(huge_page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

bool file_exists(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    struct stat status {};
    return native && !native->empty() && lstat(native->c_str(), &status) == 0;
}

// The bytes go to a new file beside the target, which then replaces the target in one step: a
// write that fails (a full disk) leaves the target as it was, and never an empty or partial file
// in its place.
bool write_file(std::string_view path, std::span<const std::uint8_t> bytes) {
    std::optional<std::string> target = native_path(path);
    if (!target || target->empty())
        return false;
    TemporaryFile temporary(*target);
    return temporary.created() && temporary.write(bytes) && temporary.finish() &&
           temporary.replace(*target);
}

} // namespace files
