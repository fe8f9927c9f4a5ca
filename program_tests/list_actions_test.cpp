// The list's actions through the mouse, as the shell receives them.

#include "forms/ids.h"
#include "program_tests/program_run.h"

#include <gtest/gtest.h>

namespace program_tests {
namespace {

using windows::ItemElement;

// Paths that name no file: every entry gets the same (minimum) time and keeps its cache order.
const std::vector<std::string> video_paths = {
    "Z:/videos/a/one.mp4",      "Z:/videos/b/two.mp4",   "Z:\\videos\\c\\three.mp4",
    "Z:/videos/d\\e\\four.mp4", "Z:/videos/e/five.mp4/", "five.mp4",
};

// Six cache entries in the order of video_paths, a remembered file naming the cache, and a program
// folder outside any folder named Steam; each test starts with the list shown.
class ListActions : public testing::Test {
protected:
    void SetUp() override {
        fs::path program_folder = m_root.path() / "Tools";
        fs::path cache = m_root.path() / "workshopcache.json";
        std::vector<demo::WorkshopItem> items;
        for (const std::string& path : video_paths)
            items.push_back({"t", "1 MB", path, ""});
        write_cache(cache, items);
        write_remembered_path(program_folder, demo::cache_spelling(cache));
        m_run = std::make_unique<ProgramRun>(program_folder);
        ASSERT_TRUE(m_run->wait_until_shown());
    }

    // Everything the shell has received so far, in the order it arrived.
    std::vector<text::Text> requests() { return m_run->app().shell().requests(); }

    // Items are counted from 1, matching the loops below.
    gfx::Point at(int item, ItemElement element) { return m_run->element_point(item, element); }

    TemporaryFolder m_root;
    std::unique_ptr<ProgramRun> m_run;
};

// Where to double-click in the shown list, and which requests the shell should get.
struct DoubleClickCase {
    const char* name;
    std::function<gfx::Point(ProgramRun&)> where;
    // 'v' the video, 'f' its folder, in the order the shell gets them.
    const char* expected;
};

class DoubleClick : public ListActions, public testing::WithParamInterface<DoubleClickCase> {};

// Every case acts on item 2, whose video is "Z:/videos/b/two.mp4" and whose folder is
// "Z:/videos/b".
TEST_P(DoubleClick, HandsTheShellTheVideoOrItsFolder) {
    ASSERT_TRUE(m_run->app().double_click(forms::MainWindow, GetParam().where(*m_run)));
    std::vector<text::Text> expected;
    for (const char* c = GetParam().expected; *c; ++c)
        expected.push_back(*c == 'v' ? "Z:/videos/b/two.mp4" : "Z:/videos/b");
    EXPECT_EQ(requests(), expected);
}

// A double click on either button yields three requests, with the video between two folder
// requests for the folder button; anywhere else in the cell yields a single video request.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClick,
    testing::Values(
        DoubleClickCase{
            "Picture", [](ProgramRun& r) { return r.element_point(2, ItemElement::preview); }, "v"},
        DoubleClickCase{"Title",
                        [](ProgramRun& r) { return r.element_point(2, ItemElement::title); }, "v"},
        // Between the picture and the buttons, where only the hidden path element lies.
        DoubleClickCase{"EmptyPartOfTheCell",
                        [](ProgramRun& r) {
                            // The point 21 pixels left of the open button's centre, on the same
                            // row.
                            gfx::Point open = r.element_point(2, ItemElement::open_button);
                            return gfx::Point{open.x - 21, open.y};
                        },
                        "v"},
        DoubleClickCase{"Open",
                        [](ProgramRun& r) { return r.element_point(2, ItemElement::open_button); },
                        "vvv"},
        DoubleClickCase{
            "Folder", [](ProgramRun& r) { return r.element_point(2, ItemElement::folder_button); },
            "fvf"}),
    [](const auto& info) { return info.param.name; });

// The press and the release fall on different items; each request follows the item and element
// under the release. Item 2's open button gives its video, and item 1's folder button gives item
// 1's folder.
TEST_F(ListActions, ActsOnTheItemUnderThePointerAtTheRelease) {
    ASSERT_TRUE(m_run->app().mouse_press(forms::MainWindow, at(1, ItemElement::preview)));
    ASSERT_TRUE(m_run->app().mouse_release(forms::MainWindow, at(2, ItemElement::open_button)));
    ASSERT_TRUE(m_run->app().mouse_press(forms::MainWindow, at(2, ItemElement::open_button)));
    ASSERT_TRUE(m_run->app().mouse_release(forms::MainWindow, at(1, ItemElement::folder_button)));
    EXPECT_EQ(requests(), (std::vector<text::Text>{"Z:/videos/b/two.mp4", "Z:/videos/a"}));
}

// Only '/' counts as a separator: "Z:\videos\c\three.mp4" and "five.mp4" give "",
// "Z:/videos/d\e\four.mp4" gives "Z:/videos", and the trailing slash of "Z:/videos/e/five.mp4/"
// gives "Z:/videos/e/five.mp4".
TEST_F(ListActions, TheFolderIsThePathBeforeItsLastSlash) {
    for (int item = 1; item <= int(video_paths.size()); ++item)
        ASSERT_TRUE(m_run->app().click(forms::MainWindow, at(item, ItemElement::folder_button)));
    EXPECT_EQ(requests(), (std::vector<text::Text>{"Z:/videos/a", "Z:/videos/b", "", "Z:/videos",
                                                   "Z:/videos/e/five.mp4", ""}));
}

// Moving over every visible element of every item sends nothing to the shell.
TEST_F(ListActions, MovingThePointerAcrossTheItemsDoesNothing) {
    for (int item = 1; item <= int(video_paths.size()); ++item)
        for (ItemElement element : {ItemElement::preview, ItemElement::title,
                                    ItemElement::open_button, ItemElement::folder_button})
            ASSERT_TRUE(m_run->app().mouse_move(forms::MainWindow, at(item, element)));
    EXPECT_TRUE(requests().empty());
}

} // namespace
} // namespace program_tests
