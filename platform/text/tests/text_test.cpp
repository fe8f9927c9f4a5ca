/*
 * Tests the text operations: forward and reverse byte-position searches that step over double-byte
 * characters, byte cuts, replacement, byte-set conversion, the do-events hook, date-time parsing
 * and a UTF-8/GBK round trip. Tables of cases fix the edge rules, such as a start below 1, an
 * empty sought text and a lead byte standing last. A plain stepping search, find_by_stepping,
 * restates the forward rule directly. A seeded random run checks find_text against it, so the
 * exact search path is compared with the rule as stated.
 */
#include "platform/text/code_page.h"
#include "platform/text/datetime.h"
#include "platform/text/text.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <utility>

namespace text {
namespace {

// "\xB0\x41" is one character, so the first "A" sits on a trailing byte; the next character start
// holding "A" is byte 4.
TEST(FindText, StepsOverDoubleByteCharacters) {
    // "\xB0\x41" is one character; the "A" inside it is no match.
    EXPECT_EQ(find_text("\xB0\x41x\x41", "A"), 4);
    // An empty sought text is found at 1 as long as the range from the start holds a byte.
    EXPECT_EQ(find_text("abc", ""), 1);
    // Start 4 lies past the 3-byte text, so even the empty sought text is not found.
    EXPECT_EQ(find_text("abc", "", 4), not_found);
    EXPECT_EQ(find_text("aXbX", "x", 1, true), 2);
    // A lead byte standing last starts no character, so it cannot match even itself.
    EXPECT_EQ(find_text("\xB0", "\xB0"), not_found);
}

// One row of the forward-search table: expected is a 1-based position or not_found.
struct FindCase {
    std::string_view text;
    std::string_view sought;
    int start;
    bool case_insensitive;
    int expected;
};

// Cases against position 2 show that stepping starts at the start position itself: there the "A"
// inside "\xB0\x41" counts as a character start.
TEST(FindText, FollowsPositionAndCharacterRules) {
    const FindCase cases[] = {
        {"abcabc", "bc", 1, false, 2},
        {"abcabc", "bc", 3, false, 5},
        {"abcabc", "bc", 0, false, 2},  // below 1 counts as 1
        {"abcabc", "bc", -7, false, 2}, // below 1 counts as 1
        {"abcabc", "c", 6, false, 6},
        {"abcabc", "c", 7, false, not_found}, // past the last byte
        {"abc", "abcd", 1, false, not_found},
        {"", "a", 1, false, not_found},
        // The empty sought text: position 1 whenever the range holds a byte.
        {"abc", "", 3, false, 1},
        {"", "", 1, false, not_found},
        // Case folding covers ASCII letters only.
        {"aXbX", "x", 1, true, 2},
        {"aXbX", "x", 1, false, not_found},
        {"\xC1", "\xE1", 1, true, not_found},
        {"[x", "[X", 1, true, 1},
        // A lead byte takes the next byte with it: "\xB0\x41" is one character.
        {"\xB0\x41x\x41", "A", 1, false, 4},
        {"\xB0\x41\xB0\x41", "\x41\xB0", 1, false, not_found},
        // Stepping starts at the start position, even on a second byte.
        {"\xB0\x41x\x41", "A", 2, false, 2},
        // A lead byte standing last starts no character.
        {"ab\xB0", "\xB0", 1, false, not_found},
        {"\xB0", "\xB0", 1, false, not_found},
        {"\xD6\xD0\xCE\xC4", "\xCE\xC4", 1, false, 3}, // 文 in 中文
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_text(c.text, c.sought, c.start, c.case_insensitive), c.expected)
            << "'" << c.text << "' '" << c.sought << "' from " << c.start;
}

// The rule as stated: try every character start from the start position on.
int find_by_stepping(std::string_view text, std::string_view sought, int start) {
    // Turns the 1-based start into a byte offset, with a start below 1 counting as 1; for example,
    // start 3 becomes offset 2.
    std::size_t at = static_cast<std::size_t>(std::max(start, 1) - 1);
    // The start is checked before the empty sought text, so an empty text never yields 1.
    if (at >= text.size())
        return not_found;
    if (sought.empty())
        return 1;
    while (at < text.size()) {
        bool lead = static_cast<unsigned char>(text[at]) >= 0x80;
        // A lead byte with nothing after it ends the walk, just as it ends find_text's.
        if (lead && at + 1 == text.size())
            break;
        // substr clips at the end, so a sought text longer than the rest never matches.
        if (text.substr(at, sought.size()) == sought)
            return static_cast<int>(at) + 1;
        // A lead byte takes its follower with it; any other byte is a character of its own.
        at += lead ? 2 : 1;
    }
    return not_found;
}

// Only exact searches are compared, so this drives the path that lets the library's find propose
// occurrences.
TEST(FindText, AgreesWithSteppingOnRandomTexts) {
    // "\xB0" alone pairs with whatever piece follows it, so lead bytes land in front of ASCII, of
    // other lead bytes and at the end.
    const std::string_view pieces[] = {"a", "b", "ab", "\xB0", "\xD6\xD0", "ba", "0123456789"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 2000; ++round) {
        std::string text, sought;
        for (int n = static_cast<int>(random() % 12); n > 0; --n)
            text += pieces[piece(random)];
        for (int n = static_cast<int>(random() % 3) + 1; n > 0; --n)
            sought += pieces[piece(random)];
        // Starts range over 0 to size + 1, covering both "below 1" and "past the last byte".
        int start = static_cast<int>(random() % (text.size() + 2));
        EXPECT_EQ(find_text(text, sought, start), find_by_stepping(text, sought, start))
            << text << " / " << sought << " from " << start;
    }
}

// A search pays only for the bytes it is asked about: the lead-byte scan stops at its limit.
TEST(FirstLeadByte, LooksOnlyBeforeItsLimit) {
    // A limit of npos means the whole text. In every row the result is the offset of the first
    // byte of 0x80 or above, or the limit clamped to the text's size.
    struct Case {
        std::string_view text;
        std::size_t from, limit, expected;
    } cases[] = {
        {"abcdefghijk\xB0", 0, 5, 5},
        {"abcdefghijk\xB0", 0, std::string_view::npos, 11},
        {"abcdefghijk\xB0", 3, 12, 11},
        {"abcdefghijk\xB0", 12, 12, 12},
        {"a\xB0", 0, 1, 1},
        {"a\xB0", 0, 99, 1},
        {"abc", 1, 99, 3},
    };
    // For example, the 12-byte text with from 0 and no limit gives 11: the 8-byte word at 0 holds
    // no high bit, then the byte loop reaches the "\xB0" at offset 11.
    for (const Case& c : cases)
        EXPECT_EQ(first_lead_byte(c.text, c.from, c.limit), c.expected)
            << c.text << " " << c.from << " " << c.limit;
}

TEST(FindTextReverse, FindsTheLastWholeOccurrenceBeforeStart) {
    struct Case {
        std::string_view text;
        std::string_view sought;
        std::optional<int> start;
        bool case_insensitive;
        int expected;
    };
    // "abab" from 4 gives 1: only 3 bytes lie before position 4, and "ab" at 3 would need byte 4.
    // A start of 0 finds nothing, and an empty sought text needs a byte before the limit.
    const Case cases[] = {
        {"a/b/c", "/", std::nullopt, false, 4},
        {"a/b/c", "/", 4, false, 2}, // must lie wholly before position 4
        {"a/b/c", "/", 5, false, 4},
        {"abab", "ab", 4, false, 1}, // "ab" at 3 runs into position 4
        {"abab", "ab", 0, false, not_found},
        {"abab", "AB", std::nullopt, true, 3},
        {"abc", "", std::nullopt, false, 1},
        {"", "", std::nullopt, false, not_found},
        {"\xB0/x/", "/", std::nullopt, false, 4},
        {"\xB0/", "/", std::nullopt, false, not_found}, // "/" is the second byte of a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_text_reverse(c.text, c.sought, c.start, c.case_insensitive), c.expected)
            << "'" << c.text << "' '" << c.sought << "'";
}

// Every cut counts bytes: mid_text from 2 for 2 takes the second byte of one double-byte character
// and the first byte of the next.
TEST(CuttingTexts, CountsBytes) {
    EXPECT_EQ(left_text("abc", 2), "ab");
    EXPECT_EQ(left_text("abc", 9), "abc");
    EXPECT_EQ(left_text("abc", 0), "");
    EXPECT_EQ(left_text("abc", -1), "");
    EXPECT_EQ(mid_text("abcdef", 2, 3), "bcd");
    EXPECT_EQ(mid_text("abcdef", 5, 9), "ef");
    EXPECT_EQ(mid_text("abcdef", 0, 3), "");
    EXPECT_EQ(mid_text("abcdef", 7, 1), "");
    EXPECT_EQ(mid_text("abcdef", 1, 0), "");
    EXPECT_EQ(mid_text("\xD6\xD0\xCE\xC4", 2, 2), "\xD0\xCE"); // across two characters
    EXPECT_EQ(text_length("\xD6\xD0"
                          "a"),
              3);
}

// Rows follow the text, sought, replacement, start, count, case-sensitivity, expected order. "aaa"
// with "aa" gives "ba", because matching resumes after the whole match.
TEST(ReplaceSubtext, ReplacesLeftToRightAtCharacterStarts) {
    struct Case {
        std::string_view text;
        std::string_view sought;
        std::string_view replacement;
        int start;
        std::optional<int> count;
        bool case_sensitive;
        std::string_view expected;
    };
    const Case cases[] = {
        {"a#b#c", "#", "", 1, std::nullopt, false, "abc"}, // a left-out replacement deletes
        {"aaa", "aa", "b", 1, std::nullopt, false, "ba"},  // no overlap
        {"a#b#c", "#", "-", 3, std::nullopt, false, "a#b-c"},
        {"a#b#c", "#", "-", 0, 1, false, "a-b#c"},
        {"a#b#c", "#", "-", 1, 0, false, "a#b#c"},
        {"aXbx", "x", "-", 1, std::nullopt, false, "a-b-"}, // false folds ASCII letters
        {"aXbx", "x", "-", 1, std::nullopt, true, "aXb-"},
        {"abc", "", "-", 1, std::nullopt, false, "abc"},
        {"abc", "c", "-", 4, std::nullopt, false, "abc"},
        {"\xB0\x41"
         "A",
         "A", "-", 1, std::nullopt, true, "\xB0\x41-"},
        // A lead byte standing last is no character, so it cannot be replaced.
        {"a\xB0", "\xB0", "-", 1, std::nullopt, true, "a\xB0"},
        // The placeholder 引号 becomes a double quote.
        {"title#\xD2\xFD\xBA\xC5 : #\xD2\xFD\xBA\xC5", "#\xD2\xFD\xBA\xC5", "\"", 1, std::nullopt,
         true, "title\" : \""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            replace_subtext(c.text, c.sought, c.replacement, c.start, c.count, c.case_sensitive),
            c.expected)
            << "'" << c.text << "'";
}

// to_text stops at the first zero byte. Negative counts give empty results.
TEST(ByteSets, ConvertAtTheFirstZeroByte) {
    EXPECT_EQ(to_byteset("ab"), (ByteSet{'a', 'b'}));
    EXPECT_EQ(to_text(ByteSet{'a', 0, 'b'}), "a");
    EXPECT_EQ(to_text(ByteSet{'a', 'b'}), "ab");
    EXPECT_EQ(to_text(ByteSet{}), "");
    EXPECT_EQ(zero_byteset(3), (ByteSet{0, 0, 0}));
    EXPECT_TRUE(zero_byteset(-1).empty());
    EXPECT_EQ(blank_text(2), "  ");
    EXPECT_EQ(blank_text(0), "");
}

// Counts hook calls. The hook is a captureless lambda so it can convert to the plain function
// pointer DoEventsHook, and it reaches this counter as a global.
int g_dispatches = 0;

TEST(DoEvents, DispatchesThroughTheInstalledHook) {
    do_events(); // nothing installed: nothing to do
    set_do_events_hook([] { ++g_dispatches; });
    do_events();
    do_events();
    set_do_events_hook(nullptr);
    do_events();
    // Only the two calls made while the hook was installed count; the calls before installing it
    // and after clearing it do nothing.
    EXPECT_EQ(g_dispatches, 2);
}

// Before the base date the time of day moves the value further from zero: 06:00 on the day before
// gives -1 - 0.25.
TEST(DateTime, CountsDaysFrom1899_12_30) {
    EXPECT_DOUBLE_EQ(text_to_datetime("1899-12-30 00:00:00"), 0.0);
    EXPECT_DOUBLE_EQ(text_to_datetime("1899-12-29 06:00:00"), -1.25);
    EXPECT_DOUBLE_EQ(text_to_datetime(""), min_datetime);
    EXPECT_DOUBLE_EQ(text_to_datetime("9999-12-31"), max_datetime);
}

// 2024-03-05 is day 45356, and noon adds 0.5. Slashes, unpadded fields and a missing seconds field
// are read. A day that does not exist, hour 24, a doubled space, trailing text, mixed separators
// and a text of spaces all give min_datetime.
TEST(DateTime, ReadsDatesAndTimesOrGivesTheMinimum) {
    const std::pair<std::string_view, DateTime> cases[] = {
        {"2024-03-05 12:00:00", 45356.5},
        {"2024-03-05", 45356.0},
        {"2024/3/5 6:00", 45356.25},
        {"1899-12-29 18:00:00", -1.75},
        {"0100-01-01 00:00:00", min_datetime},
        {"2023-02-29 00:00:00", min_datetime},
        {"2024-03-05 24:00:00", min_datetime},
        {"2024-03-05  12:00:00", min_datetime},
        {"2024-03-05 12:00:00x", min_datetime},
        {"2024-03/05", min_datetime},
        {"0099-12-31", min_datetime},
        {std::string_view("          \0", 10), min_datetime},
    };
    for (const auto& [spelled, expected] : cases)
        EXPECT_DOUBLE_EQ(text_to_datetime(spelled), expected) << spelled;
}

// 中 in both directions: three UTF-8 bytes against two code page 936 bytes.
TEST(CodePage, Utf8ToGbk) {
    EXPECT_EQ(utf8_to_gbk("\xE4\xB8\xAD"), "\xD6\xD0");
    EXPECT_EQ(gbk_to_utf8("\xD6\xD0"), "\xE4\xB8\xAD");
}

} // namespace
} // namespace text
