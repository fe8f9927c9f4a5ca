#include "platform/files/file_io.h"

#include "platform/files/path.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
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

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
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

bool read_to_end(int fd, text::ByteSet& bytes, std::size_t expected) {
    // One byte more than expected lets the end show without growing the buffer.
    bytes.resize(expected + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return true;
}

} // namespace

bool file_exists(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    struct stat status {};
    return native && !native->empty() && lstat(native->c_str(), &status) == 0;
}

text::ByteSet read_file(std::string_view path) {
    // Opened without blocking, so that a pipe without a writer cannot hold the caller.
    FileDescriptor file = open_native(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat status {};
    if (!file.valid() || fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    text::ByteSet bytes;
    if (!read_to_end(file.fd(), bytes, static_cast<std::size_t>(status.st_size)))
        return {};
    return bytes;
}

bool write_file(std::string_view path, std::span<const std::uint8_t> bytes) {
    FileDescriptor file = open_native(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0666);
    if (!file.valid())
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = write(file.fd(), bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        written += static_cast<std::size_t>(put);
    }
    return file.close_checked();
}

} // namespace files
