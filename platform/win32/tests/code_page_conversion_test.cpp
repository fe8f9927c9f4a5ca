#include "platform/win32/code_page_conversion.h"

#include <gtest/gtest.h>
#include <string>

namespace win32 {
namespace {

// The Windows protocol as the program uses it: ask the size, then convert into that much room.
std::u16string to_wide(UINT code_page, const std::string& bytes) {
    int needed = MultiByteToWideChar(code_page, 0, bytes.c_str(), -1, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(needed), u'#');
    int written = MultiByteToWideChar(code_page, 0, bytes.c_str(), -1, wide.data(), needed);
    EXPECT_EQ(written, needed);
    return wide;
}

std::string to_multi_byte(UINT code_page, const std::u16string& wide) {
    int needed = WideCharToMultiByte(code_page, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '#');
    int written =
        WideCharToMultiByte(code_page, 0, wide.c_str(), -1, bytes.data(), needed, nullptr, nullptr);
    EXPECT_EQ(written, needed);
    return bytes;
}

TEST(MultiByteToWideChar, CountsAndWritesTheTerminator) {
    struct Case {
        UINT code_page;
        std::string bytes;
        std::u16string wide;
    };
    const Case cases[] = {
        {CP_UTF8, "a\xE4\xB8\xAD", std::u16string(u"a\u4E2D\0", 3)},
        {CP_UTF8, "", std::u16string(1, u'\0')},
        {CP_UTF8, "\xF0\x9F\x98\x80", std::u16string(u"\U0001F600\0", 3)},
        // Invalid UTF-8 is substituted and the rest still converts.
        {CP_UTF8,
         "a\xFF"
         "b\xE4\xB8",
         std::u16string(u"a\uFFFDb\uFFFD\0", 5)},
        {936, "\xD6\xD0", std::u16string(u"\u4E2D\0", 2)},
        {CP_ACP, "\xD6\xD0", std::u16string(u"\u4E2D\0", 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_wide(c.code_page, c.bytes), c.wide) << c.bytes;
}

TEST(MultiByteToWideChar, FailsAsWindowsDoes) {
    char16_t room[2];
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, nullptr, 0), 0);        // unknown code page
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 8, "a", -1, nullptr, 0), 0);     // flags
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, room, 2), 0);      // no room
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, nullptr, 0), 0);    // empty input
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, nullptr, 0), 0); // no input
    // An explicit length converts just those bytes, without a terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 2, room, 2), 2);
    EXPECT_EQ(std::u16string(room, 2), u"ab");
}

// Windows writes the default character once for each UTF-16 unit of a character beyond the
// basic plane; the stand-in once for the character.
#ifdef _WIN32
const std::string emoji_substitute = "??";
#else
const std::string emoji_substitute = "?";
#endif

TEST(WideCharToMultiByte, WritesCodePage936WithSubstitutes) {
    struct Case {
        UINT code_page;
        std::u16string wide;
        std::string bytes;
    };
    const Case cases[] = {
        {936, u"a\u4E2D", std::string("a\xD6\xD0\0", 4)},
        {CP_ACP, u"\u00E9", std::string("\xA8\xA6\0", 3)},
        // Best fit where the table has one: the micro sign as mu, a capital A grave as small.
        {936, u"\u00B5\u00C0", std::string("\xA6\xCC\xA8\xA4\0", 5)},
        // Nothing in code page 936 for an emoji or a Thai letter: the default character.
        {936, u"x\U0001F600y\u0E01", std::string("x") + emoji_substitute + "y?" + '\0'},
        {CP_UTF8, u"\u4E2D", std::string("\xE4\xB8\xAD\0", 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_multi_byte(c.code_page, c.wide), c.bytes);
}

TEST(WideCharToMultiByte, OffersNoDefaultCharacterOfTheCaller) {
    BOOL used = 0;
    char room[2];
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"a", -1, nullptr, 0, "*", nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"a", -1, nullptr, 0, nullptr, &used), 0);
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u4E2D", -1, room, 2, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", -1, nullptr, 0, nullptr, nullptr), 0);
}

} // namespace
} // namespace win32
