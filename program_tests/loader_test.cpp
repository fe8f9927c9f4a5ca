// The loader as the user sees it: progress texts, the list it fills, the previews, and the
// loading window closed by the user in the middle of loading.

#include "app/globals.h"
#include "app/program.h"
#include "forms/ids.h"
#include "forms/program_forms.h"
#include "platform/files/program_path.h"
#include "platform/files/run_directory.h"
#include "platform/gfx/png_encoder.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/kit.h"
#include "platform/runtime/application.h"
#include "platform/runtime/label.h"
#include "platform/runtime/properties.h"
#include "program_tests/program_run.h"
#include "tools/make_demo/picture_encoding.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace program_tests {
namespace {

using windows::ItemElement;

// The four texts the loader writes to the progress label, in order, each ending in its step number
// after three dots.
const text::Text progress_1 = "\xD5\xFD\xD4\xDA\xB4\xD3\xC4\xDA\xB4\xE6\xD6\xD0\xB6\xC1\xCE\xC4"
                              "\xBC\xFE...1"; // 正在从内存中读文件
const text::Text progress_2 =
    "\xD5\xFD\xD4\xDA\xB0\xB4\xCA\xB1\xBC\xE4\xC5\xC5\xD0\xF2...2"; // 正在按时间排序
const text::Text progress_3 =
    "\xD5\xFD\xD4\xDA\xBB\xE6\xD6\xC6\xCF\xD4\xCA\xBE\xB4\xB0\xBF\xDA...3"; // 正在绘制显示窗口
const text::Text progress_4 =
    "\xD5\xFD\xD4\xDA\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA...4"; // 正在载入窗口
// The progress label's caption before the loader writes to it; it is the first entry recorded.
const text::Text label_default = "\xB1\xEA\xC7\xA9";        // 标签

// Columns with x below width / 2 take the left colour, so for an odd width the right half gets the
// extra column; each pixel is premultiplied before it is stored.
gfx::Bitmap two_halves(gfx::Size size, gfx::Argb left, gfx::Argb right) {
    gfx::Bitmap picture = *gfx::Bitmap::create(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.set_pixel(x, y, gfx::premultiply(x < size.width / 2 ? left : right));
    return picture;
}

// A program folder outside any Steam folder whose remembered path names the cache.
class LoaderTest : public testing::Test {
protected:
    fs::path program_folder() const { return m_root.path() / "Tools"; }
    fs::path cache_file() const { return m_root.path() / "lumora" / "workshopcache.json"; }
    fs::path file(const std::string& name) const { return m_root.path() / "files" / name; }

    // Video and preview names are placed under files/ and spelled as in the cache; an empty
    // preview name leaves the field empty instead of naming the files folder itself.
    demo::WorkshopItem item(const std::string& title, const std::string& size,
                            const std::string& video, const std::string& preview = "") const {
        return {title, size, demo::cache_spelling(file(video)),
                preview.empty() ? "" : demo::cache_spelling(file(preview))};
    }

    // With with_cache false, the remembered path still names the cache but no cache file exists.
    std::unique_ptr<ProgramRun> start(const std::vector<demo::WorkshopItem>& items,
                                      RunOptions options = {}, bool with_cache = true) {
        if (with_cache)
            write_cache(cache_file(), items);
        write_remembered_path(program_folder(), demo::cache_spelling(cache_file()));
        return std::make_unique<ProgramRun>(program_folder(), options);
    }

    TemporaryFolder m_root;
};

// The recorded captions begin with the label's default and then follow the four steps in order;
// the loading window is closed once the main window is shown.
TEST_F(LoaderTest, WritesTheFourProgressTextsInOrderAndShowsTheMainWindow) {
    auto run =
        start({item("a", "1 MB", "a.mp4"), item("b", "2 MB", "b.mp4")}, {.record_progress = true});
    ASSERT_TRUE(run->wait_until_shown());
    EXPECT_EQ(
        run->recorded_progress(),
        (std::vector<text::Text>{label_default, progress_1, progress_2, progress_3, progress_4}));
    EXPECT_FALSE(run->loading_window_loaded());
    EXPECT_EQ(run->item_count(), 2);
    EXPECT_TRUE(run->display().message_boxes().empty());
}

// A cache that is written or not, and its entries' video names; each case should list no item.
struct EmptyListCase {
    const char* name;
    bool write_cache;
    std::vector<std::string> videos;
};

class EmptyList : public LoaderTest, public testing::WithParamInterface<EmptyListCase> {};

TEST_P(EmptyList, ShowsTheMainWindowWithNoItemAndNoMessage) {
    std::vector<demo::WorkshopItem> items;
    for (const std::string& video : GetParam().videos)
        items.push_back(item("t", "1 MB", video));
    auto run = start(items, {.record_progress = true}, GetParam().write_cache);
    ASSERT_TRUE(run->wait_until_shown());
    EXPECT_EQ(run->item_count(), 0);
    EXPECT_TRUE(run->display().message_boxes().empty());
    EXPECT_EQ(run->recorded_progress().back(), progress_4);
    EXPECT_FALSE(run->app().has_exited());
}

// Only names ending in lowercase ".mp4" are listed, so "B.MP4" is skipped too.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyList,
    testing::Values(EmptyListCase{"NoMp4Item", true, {"a.webm", "B.MP4", "scene.pkg"}},
                    EmptyListCase{"EmptyCache", true, {}},
                    EmptyListCase{"MissingCache", false, {"a.mp4"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LoaderTest, ListsEntryIAsItemINewestFirstWithTitleAndSizeRunTogether) {
    // Sleeping until 20 ms past the next whole second puts the two files' write times in different
    // seconds, so the sort by time has a clear newest.
    demo::write_bytes(file("old.mp4"), "old");
    std::this_thread::sleep_until(
        std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) +
        std::chrono::milliseconds(20));
    demo::write_bytes(file("new.mp4"), "new");
    // One title is raw UTF-8 and the other percent-encoded; both come out converted, with the size
    // appended directly after the title.
    auto run = start({item("\xE6\x97\xA7 old", "12.5 MB", "old.mp4", "old.jpg"), // 旧
                      item("%E6%96%B0%20new", "3 MB", "new.mp4", "new.jpg")});   // 新 (encoded)
    ASSERT_TRUE(run->wait_until_shown());

    ASSERT_EQ(run->item_count(), 2);
    // new.mp4 is second in the cache but becomes item 1, because the newest is listed first.
    EXPECT_EQ(run->item_text(1, ItemElement::title), "\xD0\xC2 new3 MB");    // 新 new3 MB
    EXPECT_EQ(run->item_text(2, ItemElement::title), "\xBE\xC9 old12.5 MB"); // 旧 old12.5 MB
    EXPECT_EQ(run->item_text(1, ItemElement::video_path), demo::cache_spelling(file("new.mp4")));
    EXPECT_EQ(run->item_text(2, ItemElement::preview_path), demo::cache_spelling(file("old.jpg")));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(run->item_text(i, ItemElement::open_button), "\xB4\xF2\xBF\xAA");   // 打开
        EXPECT_EQ(run->item_text(i, ItemElement::folder_button), "\xCE\xBB\xD6\xC3"); // 位置
        // The two path elements are kept on each item but hidden; the picture, title and both
        // buttons are shown.
        EXPECT_FALSE(run->item_element_visible(i, ItemElement::video_path));
        EXPECT_FALSE(run->item_element_visible(i, ItemElement::preview_path));
        for (ItemElement shown : {ItemElement::preview, ItemElement::title,
                                  ItemElement::open_button, ItemElement::folder_button})
            EXPECT_TRUE(run->item_element_visible(i, shown));
    }
}

// Previews that do not decode are a missing file, bytes that start like a JPEG but are not one, no
// preview at all, and an empty file.
TEST_F(LoaderTest, AnItemWhosePreviewDoesNotDecodeShowsAnEmptyFrameAndTheOthersKeepTheirs) {
    // The leading bytes are a JPEG start marker followed by text that is not a picture.
    demo::write_bytes(file("corrupt.jpg"), "\xFF\xD8\xFF\xE0 not a picture");
    demo::write_bytes(file("empty.png"), "");
    demo::write_bytes(file("wide.jpg"),
                      demo::encode_jpeg(two_halves({300, 100}, 0xFFFF0000, 0xFF0000FF), 95));
    demo::write_bytes(file("square.png"),
                      gfx::encode_png(two_halves({64, 64}, 0xFF00FF00, 0xFF00FF00)));
    std::vector<gfx::Bitmap> frames{two_halves({40, 40}, 0xFFFFFF00, 0xFFFFFF00),
                                    two_halves({40, 40}, 0xFF000000, 0xFF000000)};
    demo::write_bytes(file("moving.gif"), demo::encode_gif(frames, 10));
    auto run =
        start({item("missing", "", "1.mp4", "missing.jpg"), item("wide", "", "2.mp4", "wide.jpg"),
               item("corrupt", "", "3.mp4", "corrupt.jpg"), item("no preview", "", "4.mp4"),
               item("empty", "", "5.mp4", "empty.png"), item("square", "", "6.mp4", "square.png"),
               item("gif", "", "7.mp4", "moving.gif")});
    ASSERT_TRUE(run->wait_until_shown());
    ASSERT_EQ(run->item_count(), 7);

    // Bitmap numbers advance only for previews that decode: the second item shows bitmap 1.
    const int expected_bitmap[] = {0, 1, 0, 0, 0, 2, 3};
    // Items 1, 3, 4 and 5 have no decodable preview and hold none_value; wide, square and gif get
    // bitmaps 1, 2 and 3 in list order.
    for (int i = 1; i <= 7; ++i) {
        std::int32_t value = run->item_value(i, ItemElement::preview);
        if (expected_bitmap[i - 1] == 0) {
            EXPECT_EQ(value, kit::BitmapHandle::none_value) << "item " << i;
            continue;
        }
        // The expected handle is looked up in the preview group by bitmap number; every decoded
        // preview is scaled to 106 x 106, whatever its shape.
        kit::BitmapHandle expected =
            kit::exui_quweitujubing_GroupphotoEx(*app::g_preview_images, expected_bitmap[i - 1]);
        EXPECT_EQ(value, expected.value()) << "item " << i;
        const gfx::Bitmap* bitmap = kit::BitmapHandle::from_value(value).resolve();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->size(), (gfx::Size{106, 106}));
    }

    // The 3:1 picture is stretched into the square: red fills the left half from its top row
    // down, blue the right half.
    std::optional<gfx::Bitmap> window = run->app().pixels(forms::MainWindow);
    ASSERT_TRUE(window);
    gfx::Point picture = run->element_point(2, ItemElement::preview); // centre of the 106 x 106
    // Relative to the picture's centre, 48 rows up is 5 rows below its top edge (53 - 48), and 25
    // columns on either side falls well inside each half; the loose thresholds allow for JPEG
    // loss.
    gfx::Argb top_left = window->argb_at(picture.x - 25, picture.y - 48);
    gfx::Argb top_right = window->argb_at(picture.x + 25, picture.y - 48);
    EXPECT_GT(gfx::red_of(top_left), 200);
    EXPECT_LT(gfx::blue_of(top_left), 60);
    EXPECT_GT(gfx::blue_of(top_right), 200);
    EXPECT_LT(gfx::red_of(top_right), 60);
}

// hold_loader stops the loader after its first progress text. Esc closes the loading window at
// once while the main window stays hidden, and once released, the loader writes no further
// progress text that gets recorded, yet it still lists all 20 items.
TEST_F(LoaderTest, EscOnTheLoadingWindowClosesItAtOnceAndLoadingGoesOn) {
    std::vector<demo::WorkshopItem> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(item("t" + std::to_string(i), "", std::to_string(i) + ".mp4"));
    auto run = start(items, {.record_progress = true, .hold_loader = true});
    ASSERT_TRUE(run->wait_until_held());
    ASSERT_TRUE(run->app().press_key(forms::LoadingWindow, display::Key::escape));
    EXPECT_FALSE(run->loading_window_loaded());
    EXPECT_FALSE(run->main_window_visible());
    run->release_loader();

    ASSERT_TRUE(run->wait_until_shown());
    EXPECT_EQ(run->item_count(), 20);
    EXPECT_EQ(run->recorded_progress(), (std::vector<text::Text>{label_default, progress_1}));
    EXPECT_TRUE(run->display().message_boxes().empty());
    EXPECT_FALSE(run->app().has_exited());
}

// Esc at whatever moment the loading window first takes keys: every run ends the same way.
TEST_F(LoaderTest, EscAtAnyMomentOfLoadingLeavesTheCompleteList) {
    std::vector<demo::WorkshopItem> items;
    for (int i = 0; i < 100; ++i)
        items.push_back(item("t" + std::to_string(i), "", std::to_string(i) + ".mp4"));
    // Each of the 12 fresh runs lands its Esc at a different point of loading, whichever way the
    // timing falls.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        auto run = start(items);
        // Either the loading window is up, or loading already finished and the main window is
        // shown.
        ASSERT_TRUE(run->app().wait_until(
            [&] { return run->loading_window_loaded() || run->main_window_visible(); }));
        // The result is ignored because the loading window may already be closed when the key
        // arrives.
        run->app().press_key(forms::LoadingWindow, display::Key::escape);
        ASSERT_TRUE(run->wait_until_shown());
        EXPECT_EQ(run->item_count(), 100);
        EXPECT_FALSE(run->loading_window_loaded());
        EXPECT_TRUE(run->display().message_boxes().empty());
        EXPECT_FALSE(run->app().has_exited());
    }
}

// Run in a child process: the program in its real end mode on the headless display, ended from
// the user-interface thread (as every ordinary ending is) as soon as the list starts filling,
// while the pool decodes the previews. The first exit callback says how far the group got.
[[noreturn]] void end_while_previews_decode(const fs::path& root, const fs::path& program_folder,
                                            int items) {
    // The entry and the exit callback are captureless lambdas, so the values reach them through
    // statics set on the first and only call.
    static int s_items = items;
    static fs::path s_root = root;
    // If the program folder gives no program path, the run directory is set to empty text.
    files::set_run_directory(files::program_path(program_folder).value_or(text::Text()));
    kit::register_kit_controls();
    display::HeadlessDriver display;
    runtime::Application application{
        .templates = forms::program_forms(),
        .entry =
            [] {
                runtime::register_exit_callback([] {
                    // The count is taken under the globals mutex, because the pool's threads add
                    // to the group.
                    int added = [] {
                        std::lock_guard lock(app::g_globals_mutex);
                        return (*app::g_preview_images)->count();
                    }();
                    // The child's own fixture: its process ends without the test's tear-down.
                    std::error_code ignored;
                    fs::remove_all(s_root, ignored);
                    // EXPECT_EXIT matches this line on stderr; fewer bitmaps than items means the
                    // end came while decoding was still running.
                    std::fprintf(stderr, "%s\n",
                                 added < s_items ? "ended while the previews decode"
                                                 : "ended after loading");
                });
                return app::program_entry();
            },
        .display = &display,
        .end_mode = runtime::ProgramEndMode::exit_process,
    };
    // The program runs on its own thread; this thread only watches the label and then asks for the
    // end.
    std::thread ui([&] { runtime::application_main(application); });
    // Waits until the label shows the third step, when the list starts filling while the previews
    // are still being decoded.
    runtime::testing::TestApplication::wait_until(
        [] {
            return runtime::read_unit_text(forms::LoadingWindow, forms::progress_label,
                                           runtime::LabelProperty::caption) == progress_3;
        },
        std::chrono::seconds(60));
    // Posting runs the end on the user-interface thread, as an ordinary ending would.
    display.post([] { runtime::end_program(0); });
    ui.join(); // the end leaves the process from the user-interface thread
    // Reached only if application_main returns instead of ending the process; exit code 1 then
    // fails the expected 0.
    std::_Exit(1);
}

TEST_F(LoaderTest, EndingTheProgramWhileThePreviewsDecodeEndsItAtOnceWithCodeZero) {
    // The threadsafe style re-runs the test binary for this test in the child, so the child's
    // program starts from a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int items = 400;
    std::vector<demo::WorkshopItem> entries;
    // Four 1920 x 1080 JPEGs are shared by the 400 items (i % 4), giving the pool enough decoding
    // to still be busy when the end comes.
    for (int p = 0; p < 4; ++p)
        demo::write_bytes(file(std::to_string(p) + ".jpg"),
                          demo::encode_jpeg(demo::preview_picture({1920, 1080}, p, "Preview"), 85));
    for (int i = 0; i < items; ++i)
        entries.push_back(item("t" + std::to_string(i), "", std::to_string(i) + ".mp4",
                               std::to_string(i % 4) + ".jpg"));
    write_cache(cache_file(), entries);
    write_remembered_path(program_folder(), demo::cache_spelling(cache_file()));
    EXPECT_EXIT(end_while_previews_decode(m_root.path(), program_folder(), items),
                testing::ExitedWithCode(0), "ended while the previews decode");
}

} // namespace
} // namespace program_tests
