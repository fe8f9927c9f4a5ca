/*
 * Checks the catalogue's two steps. Sorting is compared with a reference exchange sort, pass by
 * pass, on fixed tables and on 200 seeded random time lists. Building runs on cache files written
 * into a temporary folder and covers empty and unparseable caches, the ".mp4" filter, missing
 * video files, an oversized cache and overlapping items. All tests share g_video_entries, so each
 * one replaces or releases it first.
 */
#include "catalog/file_times.h"
#include "catalog/video_catalogue.h"
#include "temporary_folder.h"

#include <cmath>
#include <gmock/gmock.h>
#include <random>

namespace catalog {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<text::Text> titles() {
    std::vector<text::Text> result;
    for (const VideoEntry& entry : g_video_entries)
        result.emplace_back(entry.title);
    return result;
}

// Replaces the catalogue with entries that carry only a title, a file name made from it, and a
// time.
void set_entries(const std::vector<std::pair<std::string, text::DateTime>>& entries) {
    release_video_entries();
    for (const auto& [title, created_at] : entries)
        g_video_entries.push_back(
            {text::SharedText(title), text::SharedText(title + ".mp4"), {}, {}, created_at});
}

// The sort as first written: n - 1 full passes that exchange neighbours whose first is older.
void sort_by_passes(std::vector<VideoEntry>& entries) {
    auto value = [](double d) {
        // This is the same key as in the sort under test: -1.75 gives 2 × -1 + 1.75 = -0.25, and
        // -1.25 gives -0.75, so 18:00 is newer than 06:00 on that day.
        d = std::min(std::max(d, -657434.0), 2958465.0);
        return d < 0 ? 2 * std::trunc(d) - d : d;
    };
    std::size_t n = entries.size();
    // Runs n - 1 passes, each comparing every neighbour pair; with zero or one entry no pass runs.
    for (std::size_t pass = 1; pass < n; ++pass)
        for (std::size_t j = 0; j + 1 < entries.size(); ++j)
            if (value(entries[j].created_at) < value(entries[j + 1].created_at)) {
                VideoEntry working = entries[j];
                entries[j] = entries[j + 1];
                entries[j + 1] = working;
            }
}

TEST(SortVideoEntries, PutsTheNewestFirst) {
    const double day = text::text_to_datetime("2024-03-05");
    set_entries(
        {{"ten", day + 10 / 24.0}, {"twelve", day + 12 / 24.0}, {"eleven", day + 11 / 24.0}});
    sort_video_entries();
    EXPECT_THAT(titles(), ElementsAre("twelve", "eleven", "ten"));

    set_entries({{"first", day}, {"newer", day + 0.5}, {"second", day}, {"third", day}});
    sort_video_entries();
    // The three equal times keep their given order behind the newer one.
    EXPECT_THAT(titles(), ElementsAre("newer", "first", "second", "third"));

    set_entries({{"morning", text::text_to_datetime("1899-12-29 06:00:00")},
                 {"evening", text::text_to_datetime("1899-12-29 18:00:00")},
                 {"missing", text::min_datetime}});
    sort_video_entries();
    // Evening maps to -0.25 and morning to -0.75, so evening comes first; the minimum date sorts
    // last.
    EXPECT_THAT(titles(), ElementsAre("evening", "morning", "missing"));

    set_entries({});
    sort_video_entries();
    EXPECT_THAT(titles(), IsEmpty());
}

TEST(SortVideoEntries, GivesTheOrderOfThePasses) {
    // The signed zeros compare equal, so 0.0 and -0.0 must keep their order.
    const std::vector<std::vector<double>> tables = {
        {1.0},
        {-1.25, -1.75, -0.5, 0.5, 0.0, -0.0, -1.0, -2.0},
        {-657434.0, -700000.0, 3e6, 2958465.0, -1e300, 1e300, 0.5}, // clamped, so equal pairs
        {45356.5, 45356.5, 45356.25, 45356.5, -1.75, -1.75, -0.25, -1.25},
    };
    // The fixed seed makes every random case the same from run to run.
    std::mt19937 random(7);
    std::vector<std::vector<double>> cases = tables;
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> size(0, 30), whole(-3, 3), quarter(0, 3);
        std::vector<double> times;
        for (int n = size(random); n > 0; --n)
            times.push_back(whole(random) + (whole(random) < 0 ? -1 : 1) * quarter(random) / 4.0);
        cases.push_back(times);
    }
    for (const auto& times : cases) {
        release_video_entries();
        for (std::size_t i = 0; i < times.size(); ++i)
            g_video_entries.push_back({text::SharedText(std::to_string(i)), {}, {}, {}, times[i]});
        // The reference sort works on a copy taken before the sort under test runs.
        std::vector<VideoEntry> expected = g_video_entries;
        sort_by_passes(expected);
        sort_video_entries();
        std::vector<text::Text> expected_titles;
        for (const VideoEntry& entry : expected)
            expected_titles.emplace_back(entry.title);
        EXPECT_EQ(titles(), expected_titles) << testing::PrintToString(times);
    }
}

class BuildVideoCatalogue : public TemporaryFolder {
protected:
    void TearDown() override {
        release_video_entries();
        TemporaryFolder::TearDown();
    }

    std::string item(std::string_view title, std::string_view file,
                     std::string_view extra = "") const {
        // Builds one cache item with its keys in cache order, closed by "youtube" and a trailing
        // comma; `extra` goes before "file".
        return "{\"authorsteamid\" : \"1\", " + std::string(extra) + "\"file\" : \"" +
               std::string(file) + "\", \"filesizelabel\" : \"1 MB\", \"preview\" : \"p.jpg\", " +
               "\"title\" : \"" + std::string(title) + "\", \"youtube\" : \"\"}, ";
    }
    void build(const std::string& cache) {
        make_file("workshopcache.json", cache);
        build_video_catalogue(windows("workshopcache.json"));
    }
    text::DateTime created_at(const std::string& name) const {
        text::Text time;
        // Only the creation text is asked for; converting it the same way gives the expected
        // created_at.
        get_file_times(windows(name), &time);
        return text::text_to_datetime(time);
    }
};

TEST_F(BuildVideoCatalogue, GivesNothingWithoutItems) {
    // The caches are empty, have a start key with no "youtube" to end it, or have no keys at all.
    for (const std::string& cache :
         {std::string(), std::string("{\"authorsteamid\" : 1}"), std::string("not json at all")}) {
        // A stale entry in each round shows that the build empties the catalogue even when it
        // finds nothing.
        set_entries({{"stale", 0}});
        build(cache);
        EXPECT_THAT(titles(), IsEmpty()) << cache;
    }
    set_entries({{"stale", 0}});
    build_video_catalogue(windows("missing.json"));
    EXPECT_THAT(titles(), IsEmpty());
}

TEST_F(BuildVideoCatalogue, KeepsTheMp4ItemsInCacheOrder) {
    make_file("a.mp4");
    // A path is kept when it contains ".mp4" anywhere, case-sensitively. So "x.mp4.part" stays,
    // while "X.MP4", an empty path and ".webm" go. The item without a title key keeps an empty
    // title.
    std::string cache = "[" + item("plain", windows("a.mp4")) + item("inner", "x.mp4.part") +
                        item("capitals", "X.MP4") + item("none", "") + item("webm", "x.webm") +
                        "{\"authorsteamid\" : \"2\", \"file\" : \"v.mp4\", \"youtube\" : \"\"}, " +
                        item("%E4%B8%AD%E6%96%87", "b.mp4") + "]";
    build(cache);
    EXPECT_THAT(titles(), ElementsAre("plain", "inner", "", "\xD6\xD0\xCE\xC4"));
    const VideoEntry& first = g_video_entries[0];
    EXPECT_EQ(first.file_path, windows("a.mp4"));
    EXPECT_EQ(first.preview_path, "p.jpg");
    EXPECT_EQ(first.size_label, "1 MB");
    // Only a.mp4 exists, so only this entry has a real creation time.
    EXPECT_EQ(first.created_at, created_at("a.mp4"));
    EXPECT_NE(first.created_at, text::min_datetime);
}

// A file that cannot be opened gives the minimum date, not the time of the item before it.
TEST_F(BuildVideoCatalogue, GivesMissingFilesTheMinimumDate) {
    make_file("old.mp4");
    build("[" + item("missing", windows("missing.mp4")) + item("old", windows("old.mp4")) +
          item("also missing", windows("gone.mp4")) + "]");
    ASSERT_THAT(titles(), ElementsAre("missing", "old", "also missing"));
    EXPECT_EQ(g_video_entries[0].created_at, text::min_datetime);
    EXPECT_EQ(g_video_entries[2].created_at, text::min_datetime);
    sort_video_entries();
    // Stability keeps the two minimum-date entries in cache order behind the real time.
    EXPECT_THAT(titles(), ElementsAre("old", "missing", "also missing"));
}

// A cache too large for 32-bit text positions is unreadable, and is not read at all: a sparse
// file of that size costs neither the disk nor the memory.
TEST_F(BuildVideoCatalogue, TreatsACacheTooLargeForTextsAsUnreadable) {
    make_file("v.mp4");
    std::string cache = item("big", windows("v.mp4"));
    make_file("workshopcache.json", cache);
    std::filesystem::resize_file(native("workshopcache.json"), text::max_text_length + 1);
    set_entries({{"stale", 0}});
    build_video_catalogue(windows("workshopcache.json"));
    EXPECT_THAT(titles(), IsEmpty());
    // At its real size the same cache gives the item, so only the size made it unreadable.
    std::filesystem::resize_file(native("workshopcache.json"), cache.size());
    build_video_catalogue(windows("workshopcache.json"));
    EXPECT_THAT(titles(), ElementsAre("big"));
}

// Bare keys before one item make items that all run on to that item's end: every entry shows its
// values, and none of them holds a copy of its own.
TEST_F(BuildVideoCatalogue, EntriesOfOverlappingItemsShareTheirTexts) {
    // Three start keys share the one "youtube" end, so the three overlapping items all reach the
    // same values.
    build("authorsteamid authorsteamid " + item(std::string(1000, 'T'), "v.mp4"));
    ASSERT_EQ(g_video_entries.size(), 3u);
    for (const VideoEntry& entry : g_video_entries) {
        EXPECT_EQ(entry.title, std::string(1000, 'T'));
        // Equal data pointers show that the entries view the same bytes rather than copies of
        // them.
        EXPECT_EQ(entry.title.view().data(), g_video_entries[0].title.view().data());
        EXPECT_EQ(entry.file_path.view().data(), g_video_entries[0].file_path.view().data());
    }
}

} // namespace
} // namespace catalog
