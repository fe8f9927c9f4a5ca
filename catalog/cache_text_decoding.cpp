#include "catalog/cache_text_decoding.h"

#include "platform/win32/code_page_conversion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace catalog {
namespace {

// The digit arithmetic takes any byte without complaint; results are modulo 256.
std::uint8_t digit_value(std::uint8_t digit) {
    if (digit <= 0x39)
        return static_cast<std::uint8_t>(digit - 0x30);
    return static_cast<std::uint8_t>((digit & 0xDF) - 0x37);
}

std::uint8_t decoded_byte(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint8_t>((digit_value(high) << 4) | digit_value(low));
}

// Units up to and including the first zero unit, or every whole unit when there is none, so
// that a buffer without a terminator is never read past its end.
int units_to_convert(const text::ByteSet& wide) {
    std::size_t units = wide.size() / 2;
    for (std::size_t i = 0; i < units; ++i)
        if (wide[2 * i] == 0 && wide[2 * i + 1] == 0)
            return static_cast<int>(i + 1);
    return static_cast<int>(units);
}

// One pass with a read and a write position over the same bytes; returns the number kept.
template <typename Byte>
std::size_t percent_decode(Byte* data, std::size_t size) {
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < size) {
        const void* percent = std::memchr(data + read, '%', size - read);
        std::size_t plain =
            percent ? static_cast<const Byte*>(percent) - (data + read) : size - read;
        std::memmove(data + write, data + read, plain);
        read += plain;
        write += plain;
        if (read >= size)
            break;
        if (size - read < 3) {
            std::memmove(data + write, data + read, size - read);
            write += size - read;
            break;
        }
        data[write++] = static_cast<Byte>(decoded_byte(static_cast<std::uint8_t>(data[read + 1]),
                                                       static_cast<std::uint8_t>(data[read + 2])));
        read += 3;
    }
    return write;
}

} // namespace

void percent_decode_in_place(text::ByteSet& bytes) {
    bytes.resize(percent_decode(bytes.data(), bytes.size()));
}

void percent_decode_in_place(text::Text& bytes) {
    bytes.resize(percent_decode(bytes.data(), bytes.size()));
}

// The text's own buffer is decoded, so the cache is never copied on the way.
text::Text decode_cache_text(text::Text text, bool to_ansi) {
    if (text.empty())
        return {};
    percent_decode_in_place(text);
    text.resize(std::min(text.find('\0'), text.size()));
    return to_ansi ? utf8_to_ansi(std::move(text)) : text;
}

namespace {

// The cache is converted a piece at a time so that its UTF-16 form never exists whole: pieces of
// about this many bytes, each ending before a byte that starts a UTF-8 sequence (or is ASCII),
// where a conversion of the whole would also be between two characters.
constexpr std::size_t piece_length = 16 * 1024;

bool starts_sequence(char byte) {
    auto value = static_cast<unsigned char>(byte);
    return value < 0x80 || value >= 0xC0;
}

std::size_t piece_end(std::string_view text, std::size_t from) {
    std::size_t end = std::min(text.size(), from + piece_length);
    while (end < text.size() && !starts_sequence(text[end]))
        ++end;
    return end;
}

// One conversion each way, without asking the sizes first, into buffers that serve every piece:
// UTF-8 gives at most one UTF-16 unit per byte (a substitute included), and code page 936 at
// most two bytes per unit.
class PieceConverter {
public:
    std::string_view convert(std::string_view utf8) {
        grow(m_wide, utf8.size());
        int units = win32::MultiByteToWideChar(65001, 0, utf8.data(), static_cast<int>(utf8.size()),
                                               m_wide.data(), static_cast<int>(m_wide.size()));
        if (units <= 0)
            return {};
        grow(m_bytes, 2 * static_cast<std::size_t>(units));
        int size = win32::WideCharToMultiByte(936, 0, m_wide.data(), units, m_bytes.data(),
                                              static_cast<int>(m_bytes.size()), nullptr, nullptr);
        return std::string_view(m_bytes).substr(0, static_cast<std::size_t>(std::max(size, 0)));
    }

private:
    template <typename Buffer>
    static void grow(Buffer& buffer, std::size_t size) {
        if (buffer.size() < size)
            buffer.resize(std::max(size, piece_length + 4));
    }

    std::vector<win32::WCHAR> m_wide;
    std::string m_bytes;
};

} // namespace

// In place: a converted piece is written where its UTF-8 bytes were. Code page 936 never needs
// more bytes than UTF-8 for the same characters, so a piece never reaches into unread bytes;
// should one ever do so, the unread bytes are moved out of its way.
text::Text utf8_to_ansi(text::Text utf8) {
    PieceConverter converter;
    std::size_t written = 0;
    std::size_t read = 0;
    while (read < utf8.size()) {
        std::size_t end = piece_end(utf8, read);
        std::string_view piece = converter.convert(std::string_view(utf8).substr(read, end - read));
        if (written + piece.size() > end) {
            utf8.replace(written, end - written, piece);
            end = written + piece.size();
        } else {
            utf8.replace(written, piece.size(), piece);
        }
        written += piece.size();
        read = end;
    }
    utf8.resize(written);
    return utf8;
}

// The buffer holds the units and one zero unit after them, as a conversion of a text together
// with its terminator gives.
text::ByteSet multibyte_to_wide(std::string_view text, unsigned code_page) {
    if (text.empty())
        return text::zero_byteset(2);
    auto length = static_cast<int>(text.size());
    int units = win32::MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return {};
    text::ByteSet wide = text::zero_byteset(2 * (units + 1));
    win32::MultiByteToWideChar(code_page, 0, text.data(), length,
                               reinterpret_cast<win32::WCHAR*>(byteset_pointer(wide)), units);
    return wide;
}

// The size query is exact, so the output gets exactly that room: the conversion writes the
// terminator into its last byte.
text::Text wide_to_multibyte(const text::ByteSet& wide, unsigned code_page) {
    int units = units_to_convert(wide);
    if (units == 0)
        return {};
    const auto* input = reinterpret_cast<const win32::WCHAR*>(byteset_data_pointer(wide));
    int size = win32::WideCharToMultiByte(code_page, 0, input, units, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    text::Text output = text::blank_text(size);
    win32::WideCharToMultiByte(code_page, 0, input, units, byteset_pointer(output), size, nullptr,
                               nullptr);
    output.resize(std::min(output.find('\0'), output.size()));
    return output;
}

const std::uint8_t* byteset_data_pointer(const text::ByteSet& bytes) {
    return bytes.empty() ? nullptr : bytes.data();
}

char* byteset_pointer(text::Text& text) {
    return text.data();
}

std::uint8_t* byteset_pointer(text::ByteSet& bytes) {
    return bytes.data();
}

} // namespace catalog
