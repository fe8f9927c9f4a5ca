#include "platform/text/code_page.h"
#include "platform/text/datetime.h"
#include "platform/text/text.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(FindText, StepsOverDoubleByteCharacters) {
    // "\xB0\x41" is one character; the "A" inside it is no match.
    EXPECT_EQ(find_text("\xB0\x41x\x41", "A"), 4);
    EXPECT_EQ(find_text("abc", ""), 1);
    EXPECT_EQ(find_text("abc", "", 4), not_found);
    EXPECT_EQ(find_text("aXbX", "x", 1, true), 2);
    EXPECT_EQ(find_text("\xB0", "\xB0"), not_found);
}

TEST(DateTime, CountsDaysFrom1899_12_30) {
    EXPECT_DOUBLE_EQ(text_to_datetime("1899-12-30 00:00:00"), 0.0);
    EXPECT_DOUBLE_EQ(text_to_datetime("1899-12-29 06:00:00"), -1.25);
    EXPECT_DOUBLE_EQ(text_to_datetime(""), min_datetime);
    EXPECT_DOUBLE_EQ(text_to_datetime("9999-12-31"), max_datetime);
}

TEST(CodePage, Utf8ToGbk) {
    EXPECT_EQ(utf8_to_gbk("\xE4\xB8\xAD"), "\xD6\xD0");
    EXPECT_EQ(gbk_to_utf8("\xD6\xD0"), "\xE4\xB8\xAD");
}

} // namespace
} // namespace text
