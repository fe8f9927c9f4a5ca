/*
 * Implements the two Windows conversion calls over the text library's decode_code_page_into and
 * encode_code_page_into. Each call checks its arguments by the Windows rules, works out the input
 * length and passes the library an output span, which is empty when only measuring. It then turns
 * the unit count the library returns into the Windows result.
 */
#include "platform/win32/code_page_conversion.h"

#include "platform/text/code_page.h"

#include <climits>
#include <cstring>
#include <optional>
#include <string>

namespace win32 {
namespace {

// The input's length in units: -1 means up to and including the terminator.
template <typename Unit>
std::optional<std::size_t> input_length(const Unit* input, int length) {
    // A null input, a length of 0 or a length below -1 fails at once.
    if (!input || length == 0 || length < -1)
        return std::nullopt;
    if (length == -1)
        return std::char_traits<Unit>::length(input) + 1;
    return static_cast<std::size_t>(length);
}

bool valid_output(const void* output, int size) {
    // A size of 0 means measure only, and then the output may be null.
    return size == 0 || (size > 0 && output);
}

// The Windows result for a conversion that needs `needed` units into an output of `size`.
int result_for(std::optional<std::size_t> needed, int size) {
    // No count from the library, as for an unsupported code page such as 1252, or a count beyond
    // INT_MAX, gives 0.
    if (!needed || *needed > static_cast<std::size_t>(INT_MAX))
        return 0;
    int count = static_cast<int>(*needed);
    // With a size of 0 the needed count is returned; otherwise a count that overflows the output
    // gives 0.
    return size == 0 || count <= size ? count : 0;
}

} // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, const char* multi_byte, int multi_byte_length,
                        WCHAR* wide, int wide_length) {
    auto length = input_length(multi_byte, multi_byte_length);
    // Only flags 0 are accepted; any other flag fails rather than being ignored.
    if (flags != 0 || !length || !valid_output(wide, wide_length))
        return 0;
    auto needed = text::decode_code_page_into(
        std::string_view(multi_byte, *length), code_page,
        std::span<char16_t>(wide, static_cast<std::size_t>(wide_length)));
    return result_for(needed, wide_length);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* wide, int wide_length,
                        char* multi_byte, int multi_byte_length, const char* default_char,
                        BOOL* used_default_char) {
    auto length = input_length(wide, wide_length);
    // A caller-supplied default character or used-default flag fails the call, since neither can
    // be honoured.
    if (flags != 0 || default_char || used_default_char || !length ||
        !valid_output(multi_byte, multi_byte_length))
        return 0;
    auto needed = text::encode_code_page_into(
        std::u16string_view(wide, *length), code_page,
        std::span<char>(multi_byte, static_cast<std::size_t>(multi_byte_length)));
    return result_for(needed, multi_byte_length);
}

} // namespace win32
