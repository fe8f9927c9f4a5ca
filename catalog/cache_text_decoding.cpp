#include "catalog/cache_text_decoding.h"

#include "platform/win32/code_page_conversion.h"

#include <algorithm>
#include <cstring>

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

// Frees the storage of a text that is no longer needed before the next big allocation.
void release(text::Text& text) {
    text::Text().swap(text);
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

} // namespace

void percent_decode_in_place(text::ByteSet& bytes) {
    std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < size) {
        const void* percent = std::memchr(data + read, '%', size - read);
        std::size_t plain =
            percent ? static_cast<const std::uint8_t*>(percent) - (data + read) : size - read;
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
        data[write++] = decoded_byte(data[read + 1], data[read + 2]);
        read += 3;
    }
    bytes.resize(write);
}

text::Text decode_cache_text(text::Text text, bool to_ansi) {
    if (text.empty())
        return {};
    text::ByteSet bytes = text::to_byteset(text);
    release(text);
    percent_decode_in_place(bytes);
    text::Text decoded = text::to_text(bytes);
    text::ByteSet().swap(bytes);
    return to_ansi ? utf8_to_ansi(std::move(decoded)) : decoded;
}

text::Text utf8_to_ansi(text::Text utf8) {
    text::ByteSet wide = multibyte_to_wide(utf8);
    release(utf8);
    return wide_to_multibyte(wide, 936);
}

text::ByteSet multibyte_to_wide(const text::Text& text, unsigned code_page) {
    int units = win32::MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
    if (units <= 0)
        return {};
    text::ByteSet wide = text::zero_byteset(2 * units);
    win32::MultiByteToWideChar(code_page, 0, text.c_str(), -1,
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
