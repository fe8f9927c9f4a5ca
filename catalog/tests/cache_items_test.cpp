#include "catalog/cache_items.h"
#include "catalog/forward_search.h"
#include "catalog/text_extraction.h"

#include <gtest/gtest.h>
#include <random>

namespace catalog {
namespace {

// What the loader's calls of the general routines give for one item.
std::array<text::Text, 4> values_by_extraction(std::string_view item) {
    auto take = [&](std::string_view key) {
        return extract_between(item, text::Text(key) + "\" : \"", "\",");
    };
    return {take("title"), take("filesizelabel"), take("file"), take("preview")};
}

// split_cache_items and ItemValueReader against extract_all_between and extract_between.
void expect_same_as_extraction(std::string_view cache) {
    text::TextArray segments;
    extract_all_between(cache, "authorsteamid", "youtube", segments);
    std::vector<std::string_view> items = split_cache_items(cache);
    ASSERT_EQ(items.size(), segments.size()) << cache;
    ItemValueReader reader(cache);
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i], segments[i]) << cache;
        ItemValues values = reader.read(items[i]);
        std::array<std::string_view, 4> read{values.title, values.size_label, values.file_path,
                                             values.preview_path};
        std::array<text::Text, 4> expected = values_by_extraction(segments[i]);
        for (std::size_t field = 0; field < 4; ++field)
            EXPECT_EQ(read[field], expected[field]) << "item " << i << " field " << field << "\n"
                                                    << cache;
    }
}

TEST(CacheItems, MatchTheGeneralRoutines) {
    const std::string_view caches[] = {
        "",
        R"({"authorsteamid" : "7", "file" : "v/sea.mp4", "filesizelabel" : "12 MB", "preview" : "v/sea.jpg", "title" : "Sea", "youtube" : ""}, {"authorsteamid" : "8", "file" : "v/sky.mp4", "preview" : "v/sky.gif", "title" : "Sky", "youtube" : ""})",
        // Items without "youtube" run into the next ones and overlap.
        R"({"authorsteamid" : "1", "title" : "A", "file" : "a.mp4", }, {"authorsteamid" : "2", "title" : "B", }, {"authorsteamid" : "3", "preview" : "c.jpg", "youtube" : ""})",
        // A value whose end lies past its item's end, and a key cut by the item's end.
        R"(authorsteamid "title" : "x youtube ", "title" : "y", youtube)",
        R"(authorsteamid "tit youtube le" : "z", authorsteamid youtube)",
        // A longer key first; the value's end inside a double-byte character.
        "authorsteamid \"profile\" : \"p\", \"file\" : \"f\xB0\",\", youtube",
        // "authorsteamid" whose first byte is a second byte: no item there.
        "\xB0"
        "authorsteamid \"title\" : \"t\", youtube authorsteamid\"title\" : \"u\", youtube",
        "authorsteamid \"title\" : \"\xD6\xD0\", \xB0youtube youtube",
    };
    for (std::string_view cache : caches)
        expect_same_as_extraction(cache);
}

// Random caches made of the pieces that matter, some of them double-byte.
TEST(CacheItems, MatchTheGeneralRoutinesOnRandomCaches) {
    const std::string_view pieces[] = {
        "authorsteamid",
        "youtube",
        "title\" : \"",
        "filesizelabel\" : \"",
        "file\" : \"",
        "preview\" : \"",
        "\",",
        "\"",
        ",",
        "x",
        "\xB0",
        "\xD6\xD0",
        "}, {",
        "profile\" : \"",
    };
    std::mt19937 random(20240305);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int round = 0; round < 400; ++round) {
        std::string cache;
        for (int n = length(random); n > 0; --n)
            cache += pieces[piece(random)];
        expect_same_as_extraction(cache);
    }
}

TEST(ForwardSearch, AnswersAsFindTextDoes) {
    const std::string_view texts[] = {
        "ab\xB0"
        "bab\xB0\xB0"
        "ab",
        "\xB0"
        "abab",
        "xxabx\xB0",
    };
    for (std::string_view text : texts)
        for (std::string_view sought : {"ab", "b", "", "\xB0"}) {
            ForwardSearch search(text, sought);
            for (int start = -1; start <= static_cast<int>(text.size()) + 2; ++start)
                EXPECT_EQ(search.find(start), text::find_text(text, sought, start))
                    << text << " / " << sought << " from " << start;
            // Starts that go back are answered too.
            for (int start : {5, 2, 7, 1})
                EXPECT_EQ(search.find(start), text::find_text(text, sought, start));
        }
    ForwardSearch folded("xAbx", "aB", true);
    EXPECT_EQ(folded.find(1), 2);
}

} // namespace
} // namespace catalog
