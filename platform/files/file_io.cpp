#include "platform/files/file_io.h"

#include "platform/files/path.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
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

// A large buffer asks for huge pages before it is first touched: faulting its memory in 4 KB at a
// time costs more than reading the file into it, notably on virtual machines.
template <typename Buffer>
void reserve_large(Buffer& bytes, std::size_t size) {
    constexpr std::size_t huge_page = 2 * 1024 * 1024;
    bytes.reserve(size);
    if (size < 2 * huge_page)
        return;
    auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    std::uintptr_t first = (begin + huge_page - 1) & ~(huge_page - 1);
    std::uintptr_t last = (begin + size) & ~(huge_page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Reads up to `size` bytes, the file's size when it was opened: a file that grows while it is
// read cannot make the reader take more than it planned for. A file that shrank gives less.
std::optional<std::size_t> read_up_to(int fd, std::uint8_t* out, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        ssize_t got = read(fd, out + filled, size - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// Opened without blocking, so that a pipe without a writer cannot hold the caller.
FileDescriptor open_for_reading(std::string_view path) {
    return open_native(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

// The size of an open regular file at this moment; nothing for anything else.
std::optional<std::size_t> regular_file_size(const FileDescriptor& file) {
    struct stat status {};
    if (!file.valid() || fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > SIZE_MAX)
        return std::nullopt;
    return static_cast<std::size_t>(status.st_size);
}

// Reads a regular file whole; an empty buffer for anything else, for a file over `max_bytes`,
// and when memory runs out.
template <typename Buffer>
Buffer read_regular_file(std::string_view path, std::size_t max_bytes) {
    FileDescriptor file = open_for_reading(path);
    std::optional<std::size_t> size = regular_file_size(file);
    if (!size || *size > max_bytes)
        return {};
    try {
        Buffer bytes;
        reserve_large(bytes, *size);
        bytes.resize(*size);
        auto filled =
            read_up_to(file.fd(), reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        if (!filled)
            return {};
        bytes.resize(*filled);
        return bytes;
    } catch (const std::bad_alloc&) {
        return {};
    }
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

bool file_exists(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    struct stat status {};
    return native && !native->empty() && lstat(native->c_str(), &status) == 0;
}

text::ByteSet read_file(std::string_view path) {
    return read_regular_file<text::ByteSet>(path, SIZE_MAX);
}

std::span<const std::uint8_t> read_file(std::string_view path, ReadBuffer& buffer,
                                        std::size_t max_bytes) {
    FileDescriptor file = open_for_reading(path);
    std::optional<std::size_t> size = regular_file_size(file);
    if (!size || *size > max_bytes || !buffer.reserve(*size))
        return {};
    auto filled = read_up_to(file.fd(), buffer.data(), *size);
    if (!filled)
        return {};
    return {buffer.data(), *filled};
}

// The file comes through a small buffer that stays in the processor's cache and is appended to
// the text: the text's memory is written once, where sizing the text first would clear it all
// before the read wrote it again.
text::Text read_text_file(std::string_view path) {
    FileDescriptor file = open_for_reading(path);
    std::optional<std::size_t> size = regular_file_size(file);
    if (!size || *size > text::max_text_length)
        return {};
    try {
        text::Text content;
        reserve_large(content, *size);
        constexpr std::size_t piece_bytes = 64 * 1024;
        auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(piece_bytes);
        while (content.size() < *size) {
            std::size_t wanted = std::min(piece_bytes, *size - content.size());
            auto got = read_up_to(file.fd(), piece.get(), wanted);
            if (!got)
                return {};
            const void* zero = std::memchr(piece.get(), 0, *got);
            std::size_t kept =
                zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - piece.get()) : *got;
            content.append(reinterpret_cast<const char*>(piece.get()), kept);
            if (zero || *got < wanted)
                break;
        }
        return content;
    } catch (const std::bad_alloc&) {
        return {};
    }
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
