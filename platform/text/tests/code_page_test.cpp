#include "platform/text/code_page.h"

#include <gtest/gtest.h>
#include <random>
#include <unicode/ucnv.h>

namespace text {
namespace {

// The library's own conversion of the whole input, for comparison with the run-by-run one.
std::u16string whole_to_utf16(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("UTF-8", &status);
    std::u16string out(bytes.size() + 1, u'\0');
    int32_t length = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                   bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(converter);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string whole_to_936(const std::u16string& units) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936-2000", &status);
    ucnv_setFallback(converter, true);
    ucnv_setSubstChars(converter, "?", 1, &status);
    std::string out(units.size() * 2 + 1, '\0');
    int32_t length = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                     units.data(), static_cast<int32_t>(units.size()), &status);
    ucnv_close(converter);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// ASCII is copied past the library; the results must be the library's all the same, invalid
// and cut sequences included.
TEST(CodePage, ConvertsRunByRunAsTheLibraryDoesWhole) {
    const std::string_view pieces[] = {
        "a",        " ",        "\xE4\xB8\xAD",     "\xE4\xB8", "\xE4",         "\xB8",
        "\xFF",     "\xC0\xAF", "\xF0\x9F\x98\x80", "\xF0\x9F", "\xED\xA0\x80", "\xC3\xA9",
        "\xC2\xB5", "\x7F",
    };
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        for (int n = static_cast<int>(random() % 10); n > 0; --n)
            bytes += pieces[piece(random)];
        Converted wide = decode_code_page(bytes, code_page_utf8);
        ASSERT_TRUE(wide.ok);
        EXPECT_EQ(wide.units, whole_to_utf16(bytes)) << bytes;
        Encoded gbk = encode_code_page(wide.units, code_page_gbk);
        ASSERT_TRUE(gbk.ok);
        EXPECT_EQ(gbk.bytes, whole_to_936(wide.units)) << bytes;
    }
}

// Every code point that code page 936 cannot hold is one "?", the default-ignorable ones too
// (emoji presentation selectors, joiners, tag characters): nothing is dropped.
TEST(CodePage, WritesOneDefaultCharacterForEveryUnmappableCodePoint) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"A\u2764\uFE0FB", "A??B"},                           // U+2764 U+FE0F: heart emoji
        {"\U0001F468\u200D\U0001F469", "???"},                // joiner inside a family emoji
        {"a\u200Bb\u2060c\uFEFFd", "a?b?c?d"},                // zero-width space, word joiner, BOM
        {"\U0001F3F4\U000E0067\U000E0062\U000E007F", "????"}, // flag with tag characters
        {"\u00AD\u034F\u180E", "-??"},               // soft hyphen: best fit; grapheme joiner, MVS
        {"\xED\xA0\x80", "???"},                     // invalid UTF-8: U+FFFD each byte
        {"\u4E2D\uFE0F\u6587", "\xD6\xD0?\xCE\xC4"}, // mappable around an ignorable
    };
    for (const auto& [utf8, gbk] : cases) {
        EXPECT_EQ(utf8_to_gbk(utf8), gbk) << utf8;
        Converted wide = decode_code_page(utf8, code_page_utf8);
        EXPECT_EQ(encode_code_page(wide.units, code_page_ansi).bytes, gbk) << utf8;
    }
    // Lone surrogates in UTF-16 are unmappable as well.
    EXPECT_EQ(encode_code_page(std::u16string{u'a', 0xD800, u'b', 0xDC00}, code_page_gbk).bytes,
              "a?b?");
}

TEST(CodePage, MeasuresWithoutWriting) {
    std::u16string room(2, u'#');
    EXPECT_EQ(decode_code_page_into("ab\xE4\xB8\xAD", code_page_utf8, {}), 3u);
    EXPECT_EQ(decode_code_page_into("ab\xE4\xB8\xAD", code_page_utf8, room), 3u);
    EXPECT_EQ(room, u"ab");
    EXPECT_EQ(encode_code_page_into(u"a\u4E2D", code_page_ansi, {}), 3u);
    EXPECT_EQ(decode_code_page_into("a", 1252, {}), std::nullopt);
}

} // namespace
} // namespace text
