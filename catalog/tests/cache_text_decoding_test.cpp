#include "catalog/cache_text_decoding.h"
#include "platform/text/code_page.h"

#include <gtest/gtest.h>
#include <random>

namespace catalog {
namespace {

text::ByteSet bytes_of(std::string_view s) {
    return text::ByteSet(s.begin(), s.end());
}

TEST(DecodeCacheText, PercentDecodesEveryByte) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"plain {\"title\" : \"x\"}", "plain {\"title\" : \"x\"}"},
        {"a%41b", "aAb"},
        {"%e4%b8%ad", "\xE4\xB8\xAD"},
        {"%E4%B8%AD", "\xE4\xB8\xAD"},
        {"a+b%20c", "a+b c"},
        {"%2541", "%41"}, // a decoded "%" is not decoded again
        {"%%41", "T1"},   // a "%" read as a digit starts nothing
        {"%zz", "3"},
        {"% 2", "\x02"},
        {"ab%00cd", "ab"}, // a decoded zero byte ends the text
        {"ab%G0cd", "ab"},
        // A value ending in "%" takes the closing quote and the comma as its digits.
        {"\"50%\", \"file\"", "\"50\xFC \"file\""},
        {"a%", "a%"}, // too short for a sequence: kept
        {"a%4", "a%4"},
    };
    for (const auto& [cache, decoded] : cases)
        EXPECT_EQ(decode_cache_text(text::Text(cache)), decoded) << cache;
}

// A character beyond the basic plane, which code page 936 cannot hold: Windows writes the default
// character once for each of its two UTF-16 units, this system once for the character.
#ifdef _WIN32
const std::string beyond_basic_plane = "??";
#else
const std::string beyond_basic_plane = "?";
#endif

TEST(DecodeCacheText, ConvertsUtf8ToCodePage936) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"%E4%B8%AD", "\xD6\xD0"},                     // 中
        {"\xE4\xB8\xAD%E6%96%87", "\xD6\xD0\xCE\xC4"}, // 中文, half of it raw
        // Invalid UTF-8 is substituted and the rest converts: no code page 936 character for
        // the replacement character, so the default character.
        {"a%ffb%E4%B8%AD", "a?b\xD6\xD0"},
        {"%F0%9F%98%80!", beyond_basic_plane + "!"},
        // A heart emoji is two code points; the presentation selector is not dropped.
        {"A%E2%9D%A4%EF%B8%8FB", "A??B"},
    };
    for (const auto& [cache, decoded] : cases)
        EXPECT_EQ(decode_cache_text(text::Text(cache), true), decoded) << cache;
}

// Converted a piece at a time in place, a long text must come out as a conversion of the whole.
TEST(Utf8ToAnsi, ConvertsLongTextsAsAWhole) {
    const std::string_view pieces[] = {
        "abc ", "\xE4\xB8\xAD", "\xE6\x96", "\x80\x80\x80", "\xFF", "\xF0\x9F\x98\x80", "\xC3\xA9",
    };
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 6; ++round) {
        std::string utf8;
        while (utf8.size() < 70000)
            utf8 += round % 2 ? pieces[piece(random)] : pieces[piece(random) % 3 + 1];
        text::Converted wide = text::decode_code_page(utf8, text::code_page_utf8);
        std::string whole = text::encode_code_page(wide.units, text::code_page_gbk).bytes;
        EXPECT_EQ(utf8_to_ansi(utf8), whole) << "round " << round;
    }
}

TEST(PercentDecodeInPlace, ShrinksByTwoPerSequenceAndKeepsZeroBytes) {
    text::ByteSet bytes = bytes_of(std::string_view("a\0%41%42\0%", 10));
    percent_decode_in_place(bytes);
    EXPECT_EQ(bytes, bytes_of(std::string_view("a\0AB\0%", 6)));
}

TEST(WideConversions, UseLittleEndianUnitsWithATerminator) {
    EXPECT_EQ(multibyte_to_wide("a\xE4\xB8\xAD"), (text::ByteSet{0x61, 0, 0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(multibyte_to_wide("\xD6\xD0", 936), (text::ByteSet{0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(multibyte_to_wide(""), (text::ByteSet{0, 0}));
    EXPECT_TRUE(multibyte_to_wide("a", 1252).empty());

    EXPECT_EQ(wide_to_multibyte(text::ByteSet{0x61, 0, 0x2D, 0x4E, 0, 0}), "a\xD6\xD0");
    EXPECT_EQ(wide_to_multibyte(text::ByteSet{0x2D, 0x4E, 0, 0, 0x61, 0}, 65001), "\xE4\xB8\xAD");
    // No terminator, and an odd byte: every whole unit converts, nothing is read past the end.
    EXPECT_EQ(wide_to_multibyte(text::ByteSet{0x61, 0, 0x62, 0, 0x63}), "ab");
    EXPECT_EQ(wide_to_multibyte(text::ByteSet{}), "");
    EXPECT_EQ(wide_to_multibyte(text::ByteSet{0x61, 0}, 1252), "");
    EXPECT_EQ(utf8_to_ansi("x\xE4\xB8\xAD"), "x\xD6\xD0");
}

TEST(BytesetPointers, PointAtTheFirstByte) {
    text::ByteSet bytes{1, 2};
    text::Text text = "ab";
    EXPECT_EQ(byteset_data_pointer(bytes), bytes.data());
    EXPECT_EQ(byteset_data_pointer(text::ByteSet{}), nullptr);
    EXPECT_EQ(byteset_pointer(bytes), bytes.data());
    EXPECT_EQ(byteset_pointer(text), text.data());
}

} // namespace
} // namespace catalog
