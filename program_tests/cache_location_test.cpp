// Where the program finds Lumora's cache: the remembered path, the path derived from the
// program's place inside the Steam folder, and the ending outside it.

#include "app/testing/free_globals_count.h"
#include "forms/ids.h"
#include "program_tests/program_run.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace program_tests {
namespace {

// The box's texts as they reach the display.
const std::string outside_steam_message = "请把本程序放至steam目录下运行";
// The caption that the box about the folder is expected to carry, compared byte for byte with what
// reaches the headless display.
const std::string default_caption = "信息：";

// One entry whose video path names no file, so a run that reads this cache lists exactly one item
// and a run that misses it lists none.
void write_one_item_cache(const fs::path& cache_file) {
    write_cache(cache_file, {{"t", "1 MB", "Z:/nowhere/v.mp4", ""}});
}

// One way of spelling the remembered-path file, and the number of items the run should then list.
struct RememberedCase {
    const char* name;
    // The file's content, given the cache's spelling.
    std::function<std::string(const std::string&)> content;
    int expected_items;
};

// Each case gets its own temporary root, so no remembered file or cache carries over between
// cases.
class RememberedPath : public testing::TestWithParam<RememberedCase> {
protected:
    TemporaryFolder m_root;
};

// The program folder lies outside any Steam folder, so a wrong fallback to deriving the path
// would end the program instead of listing.
TEST_P(RememberedPath, IsTheCachePathUpToItsFirstZeroByteUntrimmed) {
    fs::path program_folder = m_root.path() / "Tools";
    // The cache lies under the program folder, so the Relative case's "lumora\workshopcache.json"
    // reaches it only when resolved against that folder; this is how that case lists its one item.
    fs::path cache = program_folder / "lumora" / "workshopcache.json";
    write_one_item_cache(cache);
    std::string content = GetParam().content(demo::cache_spelling(cache));
    write_remembered_path(program_folder, content);

    ProgramRun run(program_folder);
    ASSERT_TRUE(run.wait_until_shown());
    EXPECT_EQ(run.item_count(), GetParam().expected_items);
    EXPECT_TRUE(run.display().message_boxes().empty());
    // The remembered file is left exactly as written, even when its content led to no cache.
    EXPECT_EQ(read_remembered_path(program_folder), content);
}

// Worked cases: a trailing CR LF is kept, so the path names no file and 0 items are listed; the
// content is cut at its first zero byte, so "path\0x" still finds the cache while "\0path" becomes
// an empty path with 0 items.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedPath,
    testing::Values(
        RememberedCase{"Present", [](const std::string& path) { return path; }, 1},
        RememberedCase{"Empty", [](const std::string&) { return std::string(); }, 0},
        RememberedCase{"CarriageReturnLineFeed",
                       [](const std::string& path) { return path + "\r\n"; }, 0},
        RememberedCase{"ZeroByte",
                       [](const std::string& path) { return path + std::string(1, '\0') + "x"; },
                       1},
        RememberedCase{"LeadingZeroByte",
                       [](const std::string& path) { return std::string(1, '\0') + path; }, 0},
        RememberedCase{"Relative",
                       [](const std::string&) { return std::string("lumora\\workshopcache.json"); },
                       1}),
    [](const auto& info) { return info.param.name; });

// A program folder and the cache path the program is expected to derive from it, both relative to
// the temporary root.
struct DerivedCase {
    const char* name;
    const char* program_folder; // under the temporary root
    const char* cache_path;     // under the temporary root, as the program derives it
};

class DerivedPath : public testing::TestWithParam<DerivedCase> {
protected:
    TemporaryFolder m_root;
};

// The cache is written where the derivation should point, so one listed item shows the derived
// path was followed.
TEST_P(DerivedPath, IsTheFolderBeforeItsFirstSteamAndIsRememberedWithoutALineEnd) {
    fs::path program_folder = m_root.path() / GetParam().program_folder;
    std::string cache_path = GetParam().cache_path;
    std::string native_name = cache_path;
    // The expected path is spelled with backslashes, as the program remembers it; turning them
    // into slashes gives a name the test can create under the root.
    std::replace(native_name.begin(), native_name.end(), '\\', '/');
    write_one_item_cache(m_root.path() / native_name);

    ProgramRun run(program_folder);
    ASSERT_TRUE(run.wait_until_shown());
    EXPECT_EQ(run.item_count(), 1);
    // What is remembered is the root's Windows spelling, a backslash and the derived path, with no
    // line end after it.
    EXPECT_EQ(read_remembered_path(program_folder), m_root.windows_path() + "\\" + cache_path);
}

// The folder is cut right after the first "Steam" in the program path, even inside a longer name:
// "MySteamFiles/Steam/Tool" yields "MySteam\steamapps\common\lumora\bin\workshopcache.json", and
// "SteamLibrary/Tool" yields "Steam\…".
INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedPath,
    testing::Values(DerivedCase{"InsideSteam", "Steam/steamapps/common/Tool",
                                "Steam\\steamapps\\common\\lumora\\bin\\workshopcache.json"},
                    DerivedCase{"MySteamFiles", "MySteamFiles/Steam/Tool",
                                "MySteam\\steamapps\\common\\lumora\\bin\\workshopcache.json"},
                    DerivedCase{"SteamLibrary", "SteamLibrary/Tool",
                                "Steam\\steamapps\\common\\lumora\\bin\\workshopcache.json"}),
    [](const auto& info) { return info.param.name; });

// Program folders that contain no "Steam" as spelled; "steam/Tool" shows that the lowercase form
// does not count.
class OutsideSteam : public testing::TestWithParam<const char*> {
protected:
    TemporaryFolder m_root;
};

TEST_P(OutsideSteam, ClosesTheLoadingWindowTellsTheUserAndEndsWithCodeZero) {
    fs::path program_folder = m_root.path() / GetParam();
    // The counter is read before the run, so the check after exit counts only this run's freeing.
    int free_globals_before = app::testing::free_globals_runs();
    ProgramRun run(program_folder);

    std::optional<display::MessageBoxRequest> box =
        run.display().wait_for_message_box(runtime::testing::TestApplication::hang_bound);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, outside_steam_message);
    EXPECT_EQ(box->caption, default_caption);
    EXPECT_EQ(box->icon, display::MessageBoxIcon::error);
    EXPECT_EQ(box->owner, display::no_window);
    // The loading window is closed while the box is still up, and the program has not ended yet.
    EXPECT_TRUE(run.app().wait_until([&] { return !run.loading_window_loaded(); }));
    EXPECT_FALSE(run.main_window_visible());
    EXPECT_FALSE(run.app().has_exited());

    // Answering the box lets the program end: exit code 0, globals freed exactly once, and no
    // remembered file written.
    ASSERT_TRUE(run.display().answer_message_box());
    EXPECT_EQ(run.app().wait_for_exit(), 0);
    EXPECT_EQ(app::testing::free_globals_runs(), free_globals_before + 1);
    EXPECT_FALSE(read_remembered_path(program_folder));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideSteam, testing::Values("steam/Tool", "Tools"));

} // namespace
} // namespace program_tests
