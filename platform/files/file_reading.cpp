// The file readers of file_io.h, the same on every system, over ReadableFile.

#include "platform/files/file_io.h"
#include "platform/files/readable_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace files {
namespace {

template <typename Buffer>
void reserve_large(Buffer& bytes, std::size_t size) {
    bytes.reserve(size);
    advise_large_pages(bytes.data(), size);
}

// Reads up to `size` bytes, the file's size when it was opened: a file that grows while it is
// read cannot make the reader take more than it planned for. A file that shrank gives less.
std::optional<std::size_t> read_up_to(ReadableFile& file, std::uint8_t* out, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        std::optional<std::size_t> got = file.read_some(out + filled, size - filled);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        filled += *got;
    }
    return filled;
}

text::ByteSet read_regular_file(std::string_view path) {
    ReadableFile file(path);
    std::optional<std::size_t> size = file.regular_size();
    if (!size)
        return {};
    try {
        text::ByteSet bytes;
        reserve_large(bytes, *size);
        bytes.resize(*size);
        auto filled = read_up_to(file, bytes.data(), bytes.size());
        if (!filled)
            return {};
        bytes.resize(*filled);
        return bytes;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

text::ByteSet read_file(std::string_view path) {
    return read_regular_file(path);
}

std::span<const std::uint8_t> read_file(std::string_view path, ReadBuffer& buffer,
                                        std::size_t max_bytes) {
    ReadableFile file(path);
    std::optional<std::size_t> size = file.regular_size();
    if (!size || *size > max_bytes || !buffer.reserve(*size))
        return {};
    auto filled = read_up_to(file, buffer.data(), *size);
    if (!filled)
        return {};
    return {buffer.data(), *filled};
}

// The file comes through a small buffer that stays in the processor's cache and is appended to
// the text: the text's memory is written once, where sizing the text first would clear it all
// before the read wrote it again.
text::Text read_text_file(std::string_view path) {
    ReadableFile file(path);
    std::optional<std::size_t> size = file.regular_size();
    if (!size || *size > text::max_text_length)
        return {};
    try {
        text::Text content;
        reserve_large(content, *size);
        constexpr std::size_t piece_bytes = 64 * 1024;
        auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(piece_bytes);
        while (content.size() < *size) {
            std::size_t wanted = std::min(piece_bytes, *size - content.size());
            auto got = read_up_to(file, piece.get(), wanted);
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

} // namespace files
