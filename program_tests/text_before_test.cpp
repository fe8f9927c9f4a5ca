/*
 * Table-driven checks of catalog::text_before. Each case gives a text, the sought string, a start
 * index and a case flag, and expects the part of the text that precedes the first match at or
 * after start.
 */
#include "catalog/cache_location.h"

#include <gtest/gtest.h>

namespace {

struct TextBeforeCase {
    const char* text;
    const char* sought;
    int start;
    bool case_insensitive;
    const char* expected;
};

class TextBefore : public testing::TestWithParam<TextBeforeCase> {};

TEST_P(TextBefore, CutsBeforeTheFirstOccurrenceAtOrAfterStart) {
    const TextBeforeCase& c = GetParam();
    EXPECT_EQ(catalog::text_before(c.text, c.sought, c.start, c.case_insensitive), c.expected);
}

// Read from the cases: a negative start acts like 0, and a start past the end gives "". No match,
// an empty sought string and an empty text also give "", the same as a match at index 0. Case only
// folds when the flag is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBefore,
    testing::Values(
        TextBeforeCase{"aXbX", "X", 3, false, "aXb"}, TextBeforeCase{"aXbX", "X", 0, false, "a"},
        TextBeforeCase{"aXbX", "X", -5, false, "a"}, TextBeforeCase{"Xab", "X", 0, false, ""},
        TextBeforeCase{"abc", "X", 0, false, ""}, TextBeforeCase{"abc", "", 0, false, ""},
        TextBeforeCase{"", "X", 0, false, ""}, TextBeforeCase{"aXbX", "X", 5, false, ""},
        TextBeforeCase{"D:\\steam\\Tool", "Steam", 0, false, ""},
        TextBeforeCase{"D:\\steam\\Tool", "Steam", 0, true, "D:\\"},
        TextBeforeCase{"E:\\MySteamFiles\\Steam\\Tool", "Steam", 0, false, "E:\\My"},
        // No match begins on the second byte of a double-byte character: 0xD5 0x53
        // is one character, so the "S" inside it is skipped.
        TextBeforeCase{"\xD5Steam\\Steam", "Steam", 0, false, "\xD5Steam\\"}));

} // namespace
