/*
 * Exercises the delimiter cutting on the shape of the workshop cache and on small case tables. A
 * worked example cuts items between one key and the next and reads values back from each item. A
 * case table drives each option of extract_all_between, a counting hook checks the dispatch calls,
 * and a second table pins the first-match rules of extract_between, quote placeholders included.
 */
#include "catalog/text_extraction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace catalog {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The second item has no filesizelabel key, so its size value comes back empty.
constexpr std::string_view worked_example =
    R"({"authorsteamid" : "7", "file" : "v/sea.mp4", "filesizelabel" : "12 MB", "preview" : "v/sea.jpg", "title" : "Sea", "youtube" : ""}, {"authorsteamid" : "8", "file" : "v/sky.mp4", "preview" : "v/sky.gif", "title" : "Sky", "youtube" : ""})";

text::Text value(std::string_view item, std::string_view key) {
    // Reads a key's value as the bytes after `key" : "` up to the next quote and comma; each item
    // cut before "youtube" ends in `", "`, so its last value is closed too.
    return extract_between(item, text::Text(key) + "\" : \"", "\",");
}

TEST(ExtractAllBetween, CutsTheWorkedExample) {
    // The stale element checks that the array is emptied before it is filled.
    text::TextArray items{"left over from before"};
    EXPECT_EQ(extract_all_between(worked_example, "authorsteamid", "youtube", items), 2);
    ASSERT_EQ(items.size(), 2u);
    // Each cut starts right after the start key and stops just before the end key, hence the
    // leading `" : ` and the trailing `, "`.
    EXPECT_EQ(
        items[0],
        R"(" : "7", "file" : "v/sea.mp4", "filesizelabel" : "12 MB", "preview" : "v/sea.jpg", "title" : "Sea", ")");
    const std::array<std::array<std::string_view, 4>, 2> expected{{
        {"Sea", "12 MB", "v/sea.mp4", "v/sea.jpg"},
        {"Sky", "", "v/sky.mp4", "v/sky.gif"},
    }};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(value(items[i], "title"), expected[i][0]);
        EXPECT_EQ(value(items[i], "filesizelabel"), expected[i][1]);
        EXPECT_EQ(value(items[i], "file"), expected[i][2]);
        EXPECT_EQ(value(items[i], "preview"), expected[i][3]);
    }
}

// The defaults match those of extract_all_between, so each case names only the options it
// exercises.
struct SplitCase {
    std::string_view name;
    std::string_view text;
    std::string_view start;
    std::string_view end;
    bool case_insensitive = false;
    int length_limit = 0;
    std::string_view prefix = {};
    std::string_view suffix = {};
    bool include_start = false;
    bool include_end = false;
    int start_position = 0;
    std::vector<std::string> expected = {};
};

TEST(ExtractAllBetween, FollowsEveryOption) {
    // Traced on "xA1A2By": starts lie at 2 and 4, and both run to the B at 6, giving "1A2" and
    // "2". A limit of 3 drops "1A2" because a segment must be shorter than the limit, and a
    // negative limit keeps nothing. With "/" at both ends, each stretch of "/a/b/c/" ends at the
    // next slash, and the final slash has no end after it. Without folding, the lowercase end "b"
    // never matches the "B", so nothing is found.
    const SplitCase cases[] = {
        {.name = "overlap", .text = "xA1A2By", .start = "A", .end = "B", .expected = {"1A2", "2"}},
        {.name = "from position 3",
         .text = "xA1A2By",
         .start = "A",
         .end = "B",
         .start_position = 3,
         .expected = {"2"}},
        {.name = "dressed",
         .text = "xA1A2By",
         .start = "A",
         .end = "B",
         .prefix = "(",
         .suffix = ")",
         .include_start = true,
         .include_end = true,
         .expected = {"A(1A2)B", "A(2)B"}},
        {.name = "limit 3",
         .text = "xA1A2By",
         .start = "A",
         .end = "B",
         .length_limit = 3,
         .expected = {"2"}},
        {.name = "negative limit", .text = "xA1A2By", .start = "A", .end = "B", .length_limit = -1},
        {.name = "one delimiter",
         .text = "/a/b/c/",
         .start = "/",
         .end = "/",
         .expected = {"a", "b", "c"}},
        {.name = "folded",
         .text = "xa1A2By",
         .start = "A",
         .end = "b",
         .case_insensitive = true,
         .expected = {"1A2", "2"}},
        {.name = "not folded", .text = "xa1A2By", .start = "A", .end = "b"},
        {.name = "empty content", .text = "xABy", .start = "A", .end = "B", .expected = {""}},
        {.name = "no end after", .text = "xA1BA2y", .start = "A", .end = "B", .expected = {"1"}},
        {.name = "past the end", .text = "xA1A2By", .start = "A", .end = "B", .start_position = 99},
        {.name = "empty end", .text = "xA1A2By", .start = "A", .end = "", .expected = {"", ""}},
        {.name = "empty end dressed",
         .text = "xA1A2By",
         .start = "A",
         .end = "",
         .prefix = "(",
         .suffix = ")",
         .expected = {"()", "()"}},
        {.name = "start ends the text", .text = "xA", .start = "A", .end = ""},
        {.name = "empty start", .text = "xA1A2By", .start = "", .end = "B"},
        // "A" as the second byte of a double-byte character opens nothing.
        {.name = "double byte",
         .text = "\xB0"
                 "A1A2B",
         .start = "A",
         .end = "B",
         .expected = {"2"}},
    };
    for (const auto& c : cases) {
        // Primed with a stale element, so both the count and the contents prove the array was
        // emptied first.
        text::TextArray segments{"stale"};
        int count = extract_all_between(c.text, c.start, c.end, segments, c.case_insensitive,
                                        c.length_limit, c.prefix, c.suffix, c.include_start,
                                        c.include_end, c.start_position);
        EXPECT_EQ(segments, c.expected) << c.name;
        EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
    }
}

// A global, so the hook lambda can count without capturing anything.
int g_dispatches = 0;

TEST(ExtractAllBetween, DispatchesThreeTimesPerSegmentFound) {
    text::set_do_events_hook([] { ++g_dispatches; });
    text::TextArray segments;
    // The limit of -1 drops both segments, yet the two stretches found still make 2 × 3 = 6
    // dispatches.
    EXPECT_EQ(extract_all_between("xA1A2By", "A", "B", segments, false, -1), 0);
    text::set_do_events_hook(nullptr);
    EXPECT_THAT(segments, IsEmpty());
    EXPECT_EQ(g_dispatches, 6);
}

TEST(ExtractBetween, TakesTheFirstValue) {
    struct Case {
        std::string_view text;
        std::string_view left;
        std::string_view right;
        int start_position;
        bool case_insensitive;
        std::string_view expected;
    };
    // In the first case the search from 3 skips the A at 2 and opens at the A at 4. Finding is a
    // plain substring search, so the key inside "profile" matches `file" : "` first. A missing
    // left or right delimiter, or an empty right one, gives an empty value.
    const Case cases[] = {
        {"xA1A2By", "A", "B", 3, false, "2"},
        {"xA1A2By", "A", "B", 0, false, "1A2"},
        {"xa1A2By", "a", "b", 0, true, "1A2"},
        {"xA1A2By", "", "B", 5, false, "xA1A2"}, // an empty left delimiter is found at 1
        {"xA1A2By", "", "B", 8, false, ""},
        {"xA1A2By", "A", "", 0, false, ""},
        {"xA1A2By", "C", "B", 0, false, ""},
        {"xA1A2By", "A", "C", 0, false, ""},
        // The placeholder stands for a double quote in both delimiters.
        {R"("title" : "Sea", )", "title#\xD2\xFD\xBA\xC5 : #\xD2\xFD\xBA\xC5", "#\xD2\xFD\xBA\xC5,",
         0, false, "Sea"},
        // ... but never in the text itself.
        {"A#\xD2\xFD\xBA\xC5"
         "B",
         "A", "\"", 0, false, ""},
        // A value closed by a quote and a brace runs on to the next quote and comma.
        {R"("title" : "Sea"}, {"file" : "v.mp4", )", "title\" : \"", "\",", 0, false,
         R"(Sea"}, {"file" : "v.mp4)"},
        {R"("title" : "Sea"})", "title\" : \"", "\",", 0, false, ""},
        // An escaped quote before a comma ends the value.
        {R"("title" : "a\", b", )", "title\" : \"", "\",", 0, false, "a\\"},
        // A longer key that ends in the key word comes first.
        {R"("profile" : "p.mp4", "file" : "f.mp4", )", "file\" : \"", "\",", 0, false, "p.mp4"},
        // The value's bytes come back as they are, double-byte characters included.
        {"title\" : \"\xD6\xD0\"\"\",", "title\" : \"", "\",", 0, false, "\xD6\xD0\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extract_between(c.text, c.left, c.right, c.start_position, c.case_insensitive),
                  c.expected)
            << c.text;
}

TEST(ExtractBetween, TakesMissingKeysFromTheNextItemWhenYoutubeIsMissing) {
    // The first item lacks "youtube", so its cut runs past the second "authorsteamid" to the only
    // "youtube" and picks up the second item's preview. The second cut holds only what follows its
    // own key, so it has no file.
    constexpr std::string_view cache =
        R"({"authorsteamid" : "1", "title" : "A", "file" : "a.mp4", }, {"authorsteamid" : "2", "preview" : "b.jpg", "title" : "B", "youtube" : ""})";
    text::TextArray items;
    ASSERT_EQ(extract_all_between(cache, "authorsteamid", "youtube", items), 2);
    EXPECT_EQ(value(items[0], "title"), "A");
    EXPECT_EQ(value(items[0], "preview"), "b.jpg");
    EXPECT_EQ(value(items[1], "title"), "B");
    EXPECT_EQ(value(items[1], "file"), "");
}

} // namespace
} // namespace catalog
