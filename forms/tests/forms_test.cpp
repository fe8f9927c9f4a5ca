// The two forms as declared, on the headless display, with handlers of the test's own: where
// the windows stand, what they show, and which events reach which handler.

#include "forms/ids.h"
#include "forms/loading_window_form.h"
#include "forms/main_window_form.h"
#include "platform/gfx/png_encoder.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/iconbox_ex_operations.h"
#include "platform/kit/kit.h"
#include "platform/kit/properties.h"
#include "platform/runtime/label.h"
#include "platform/runtime/picbox.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/journal.h"
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/with_control.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

namespace forms {
namespace {

using namespace std::chrono_literals;
using runtime::CommonProperty;
using runtime::ControlId;
using runtime::testing::TestApplication;

using runtime::testing::Journal;

// The folder sits under the path named by KORVANE_BINARY_DIR, which must be defined when this test
// is compiled.
std::filesystem::path screenshot_dir() {
    return std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
}

class FormsTest : public ::testing::Test {
protected:
    // The kit controls are registered before the application starts. Every handler is replaced by
    // one that writes its name and both arguments to m_journal, so tests compare the order of
    // events as strings.
    void SetUp() override {
        kit::register_kit_controls();
        // For example, the created handler called with (0, 0) records "created 0,0".
        auto log = [this](std::string name) {
            return runtime::EventHandler([this, name](int a, int b) {
                m_journal.add(name + " " + std::to_string(a) + "," + std::to_string(b));
            });
        };
        MainWindowHandlers handlers{
            .created = log("created"),
            .moved = log("moved"),
            .resized = log("resized"),
            .minimize_clicked = log("minimize"),
            .maximize_clicked = log("maximize"),
            .close_clicked = log("close"),
            .item_released = log("released"),
            .hot_item_changed = log("hot"),
            .item_double_clicked = log("double"),
        };
        // The entry runs as the application's main function: it sets up the runtime, loads the
        // startup window, then stays in the message loop.
        m_app = std::make_unique<TestApplication>(runtime::testing::TestApplicationOptions{
            .templates = {main_window_form(handlers), loading_window_form()},
            .entry =
                [] {
                    runtime::initialize_runtime();
                    runtime::load_startup_window(MainWindow);
                    runtime::run_message_loop();
                    return 0;
                },
        });
        // The fixture waits for the main window to load and then for all pending work. Each test
        // therefore starts with the load events already in the journal.
        ASSERT_TRUE(
            TestApplication::wait_until([] { return runtime::is_window_loaded(MainWindow); }));
        ASSERT_TRUE(m_app->wait_until_idle());
    }

    // Visibility is set through the window's common property. The wait lets the first paint finish
    // before anything reads pixels.
    void show_main_window() {
        runtime::write_unit_property(MainWindow, ControlId::window, CommonProperty::visible, 1);
        m_app->wait_until_idle();
    }

    void open_loading_window() {
        // load_window is posted so that it runs on the user-interface thread, not on the test
        // thread.
        m_app->display().post([] { runtime::load_window(LoadingWindow); });
        ASSERT_TRUE(
            TestApplication::wait_until([] { return runtime::is_window_loaded(LoadingWindow); }));
        m_app->wait_until_idle();
    }

    static int property(runtime::WindowId window, ControlId control, runtime::PropertyIndex index) {
        return runtime::read_unit_int(window, control, index);
    }

    // The wait comes first so the captured pixels include every pending paint.
    gfx::Bitmap pixels(runtime::WindowId window) {
        m_app->wait_until_idle();
        return *m_app->pixels(window);
    }

    Journal m_journal;
    std::unique_ptr<TestApplication> m_app;
};

TEST_F(FormsTest, MainWindowIsCreatedHiddenAndCentredWithItsLoadEventsInOrder) {
    auto info = *m_app->window_info(MainWindow);
    EXPECT_FALSE(info.visible);
    // The window is centred on the 1920×1080 headless screen: x = (1920-791)/2 = 564 and y =
    // (1080-544)/2 = 268.
    EXPECT_EQ(info.outer, (gfx::Rect{(1920 - 791) / 2, (1080 - 544) / 2, 791, 544}));
    EXPECT_EQ(info.title, "Korvane");
    EXPECT_TRUE(info.show_in_taskbar);
    // The runtime's own left property agrees with the display's outer rectangle.
    EXPECT_EQ(property(MainWindow, ControlId::window, CommonProperty::left), (1920 - 791) / 2);
    // Loading raises created, then moved, then resized, each with arguments 0,0.
    EXPECT_EQ(m_journal.take(),
              (std::vector<std::string>{"created 0,0", "moved 0,0", "resized 0,0"}));
}

TEST_F(FormsTest, MainWindowControlsStandWhereDeclared) {
    struct Case {
        ControlId control;
        gfx::Rect rect;
    };
    const Case cases[] = {
        {maximize_button, {728, 4, 24, 24}}, {minimize_button, {696, 4, 24, 24}},
        {close_button, {762, 4, 24, 24}},    {video_list, {0, 32, 791, 512}},
        {skin_frame, {0, 0, 48, 48}},
    };
    for (const auto& c : cases) {
        gfx::Rect r{property(MainWindow, c.control, CommonProperty::left),
                    property(MainWindow, c.control, CommonProperty::top),
                    property(MainWindow, c.control, CommonProperty::width),
                    property(MainWindow, c.control, CommonProperty::height)};
        // Casting the id to int names the failing control in the message.
        EXPECT_EQ(r, c.rect) << int(c.control);
        // Each listed control reads visible 0 at this point, while the window is still hidden.
        EXPECT_EQ(property(MainWindow, c.control, CommonProperty::visible), 0) << int(c.control);
    }
    EXPECT_EQ(runtime::read_unit_text(MainWindow, maximize_button, kit::ButtonExProperty::caption),
              "\xB4\xF3"); // 大
    EXPECT_EQ(property(MainWindow, maximize_button, kit::ButtonExProperty::text_color), 0x00FF8800);
    EXPECT_EQ(property(MainWindow, video_list, kit::IconboxExProperty::item_width), 190);
    EXPECT_EQ(property(MainWindow, skin_frame, kit::WindowExProperty::frame_control_buttons), 0);
}

TEST_F(FormsTest, ShownMainWindowDrawsItsButtonsListTitleAndIcon) {
    show_main_window();
    gfx::Bitmap p = pixels(MainWindow);
    // The title band's colour is sampled at x = 400, clear of the buttons and the title.
    const gfx::Argb band = gfx::argb(255, 34, 180, 239);
    EXPECT_EQ(p.argb_at(400, 15), band);
    // Each button shows its skin on the band, and its blue caption.
    for (int left : {696, 728, 762}) {
        // One pixel inside each button's left edge differs from the band and one pixel outside
        // matches it, so the button starts exactly at `left`.
        EXPECT_NE(p.argb_at(left + 1, 16), band) << left;
        EXPECT_EQ(p.argb_at(left - 1, 16), band) << left;
        // This counts pixels in the 24×24 button with low red, high blue and moderate green. More
        // than 3 such pixels shows that a caption was drawn.
        int blue_text = 0;
        for (int y = 4; y < 28; ++y)
            for (int x = left; x < left + 24; ++x)
                blue_text += gfx::red_of(p.argb_at(x, y)) < 60 &&
                             gfx::blue_of(p.argb_at(x, y)) > 200 &&
                             gfx::green_of(p.argb_at(x, y)) < 170;
        EXPECT_GT(blue_text, 3) << left;
    }
    // The icon (grey on black) and the black title in the band.
    int dark_in_icon = 0;
    int dark_in_title = 0;
    // Rows 2..29 are scanned: x 2..29 for the icon and x 30..119 for the title, with low green
    // counting as dark.
    for (int y = 2; y < 30; ++y) {
        for (int x = 2; x < 30; ++x)
            dark_in_icon += gfx::green_of(p.argb_at(x, y)) < 40;
        for (int x = 30; x < 120; ++x)
            dark_in_title += gfx::green_of(p.argb_at(x, y)) < 60;
    }
    EXPECT_GT(dark_in_icon, 100);
    EXPECT_GT(dark_in_title, 20);
    // The list's background covers the window below the band.
    EXPECT_NE(p.argb_at(3, 34), gfx::argb(255, 255, 255, 255));
}

TEST_F(FormsTest, ButtonsAndListEventsReachTheirHandlers) {
    show_main_window();
    // This drops the load events and anything that showing the window raised.
    m_journal.take();
    // Each click hits a button's centre: its left edge plus 12 of its 24-pixel width, and y = 16
    // within its 4..28 span.
    m_app->click(MainWindow, {696 + 12, 16});
    m_app->click(MainWindow, {728 + 12, 16});
    m_app->click(MainWindow, {762 + 12, 16});
    EXPECT_EQ(m_journal.take(),
              (std::vector<std::string>{"minimize 0,0", "maximize 0,0", "close 0,0"}));

    // The two kit calls give the list one item with a button element declared at 115,90, size
    // 35×18.
    kit::ControlRef list{MainWindow, video_list};
    kit::exui_charuyuansu_IconboxEx(list, 1, kit::ElementType::button, 115, 90, 35, 18, true, 4);
    kit::exui_charuxiangmu_IconboxEx(list);
    // In list coordinates the click lands at (138, 99), since the list's top is at window y = 32.
    m_app->double_click(MainWindow, {8 + 130, 32 + 99});
    // A double click arrives as four events: the item turns hot, a release, the double click, then
    // the second release, all with arguments 1,1.
    EXPECT_EQ(m_journal.take(),
              (std::vector<std::string>{"hot 1,1", "released 1,1", "double 1,1", "released 1,1"}));
}

TEST_F(FormsTest, LoadingWindowIsRoundedCentredWithoutTaskbarButtonAndReadsItsDefaultCaption) {
    open_loading_window();
    auto info = *m_app->window_info(LoadingWindow);
    EXPECT_TRUE(info.visible);
    // The loading window is centred too: (1920-400)/2 = 760 and (1080-300)/2 = 390.
    EXPECT_EQ(info.outer, (gfx::Rect{(1920 - 400) / 2, (1080 - 300) / 2, 400, 300}));
    EXPECT_FALSE(info.show_in_taskbar);
    EXPECT_EQ(info.shape, display::WindowShape::rounded);
    EXPECT_EQ(
        runtime::read_unit_text(LoadingWindow, progress_label, runtime::LabelProperty::caption),
        "\xB1\xEA\xC7\xA9"); // 标签
    gfx::Bitmap p = pixels(LoadingWindow);
    EXPECT_EQ(p.pixel(0, 0), 0u);                               // cut by the rounding
    EXPECT_EQ(p.argb_at(60, 2), gfx::argb(255, 0, 0, 0));       // the label's black strip
    EXPECT_EQ(p.argb_at(200, 250), gfx::argb(255, 26, 20, 30)); // the animation's ground
}

TEST_F(FormsTest, LoadingAnimationAdvancesEvery30MsAndLoopsAfter95Frames) {
    open_loading_window();
    // The optional returned by with_control is dereferenced, so loading_picture must be a PicBox
    // on the loaded window.
    auto frame = [] {
        return *runtime::with_control<runtime::PicBox>(
            LoadingWindow, loading_picture,
            [](runtime::PicBox& box) { return box.current_frame(); });
    };
    // The frames run 0..94, one per 30 ms. After 1 + 93 steps the box is on frame 94, and the next
    // step wraps to 0.
    EXPECT_EQ(frame(), 0);
    m_app->advance_clock(30ms);
    EXPECT_EQ(frame(), 1);
    m_app->advance_clock(30ms * 93);
    EXPECT_EQ(frame(), 94);
    m_app->advance_clock(30ms);
    EXPECT_EQ(frame(), 0);
    // Three whole loops of 95 frames bring the animation back to frame 0.
    m_app->advance_clock(30ms * 95 * 3);
    EXPECT_EQ(frame(), 0);
}

TEST_F(FormsTest, EscClosesTheLoadingWindowAtOnce) {
    open_loading_window();
    // The window unloads within press_key itself, with no wait, and the main window stays loaded.
    m_app->press_key(LoadingWindow, display::Key::escape);
    EXPECT_FALSE(runtime::is_window_loaded(LoadingWindow));
    EXPECT_TRUE(runtime::is_window_loaded(MainWindow));
}

// Screenshots for a person to look at: the main window with a handful of items and the loading
// window, saved under the build folder.
TEST_F(FormsTest, ScreenshotsOfBothWindows) {
    kit::ControlRef list{MainWindow, video_list};
    struct Element {
        kit::ElementType type;
        gfx::Rect rect;
        int alignment;
    };
    // Each item gets six elements: a framed picture, two texts and three buttons, numbered i + 1
    // from 1.
    const Element elements[] = {
        {kit::ElementType::framed_picture, {4, 4, 106, 106}, 1},
        {kit::ElementType::text, {112, 4, 80, 80}, 4},
        {kit::ElementType::text, {92, 40, 120, 50}, 4},
        {kit::ElementType::button, {115, 90, 35, 18}, 4},
        {kit::ElementType::button, {155, 90, 35, 18}, 4},
        {kit::ElementType::button, {215, 70, 35, 18}, 4},
    };
    for (int i = 0; i < 6; ++i)
        kit::exui_charuyuansu_IconboxEx(list, i + 1, elements[i].type, elements[i].rect.x,
                                        elements[i].rect.y, elements[i].rect.width,
                                        elements[i].rect.height, true, elements[i].alignment);
    // The group starts null, is set up by the first call and is sized 106, 106 by the second, the
    // same size as the framed picture element.
    kit::GroupphotoEx* group = nullptr;
    kit::exui_leichushihua_GroupphotoEx(group);
    kit::exui_chuangjian_GroupphotoEx(group, 106, 106);
    const char* titles[] = {"\xC9\xBD\xBA\xA3\xB7\xE7\xBE\xB0", // 山海风景
                            "Neon City Night Drive",
                            "\xD0\xC7\xBF\xD5 Starfield",
                            "Rain on the window",
                            "\xC2\xFE\xBB\xAD\xC9\xD9\xC5\xAE",
                            "Aurora"};
    const char* sizes[] = {"12.5 MB", "230.1 MB", "48 MB", "1.2 GB", "77.7 MB", "5 MB"};
    for (int i = 1; i <= 6; ++i) {
        kit::exui_charuxiangmu_IconboxEx(list);
        // Element 2 holds the title and the size joined with no separator, for example "Aurora5
        // MB". Elements 4 and 5 are the first two buttons.
        kit::exui_zhiwenben_IconboxEx(list, i, 2, std::string(titles[i - 1]) + sizes[i - 1]);
        kit::exui_zhiwenben_IconboxEx(list, i, 4, "\xB4\xF2\xBF\xAA"); // 打开
        kit::exui_zhiwenben_IconboxEx(list, i, 5, "\xCE\xBB\xD6\xC3"); // 位置
        // The preview is a 160×90 gradient that varies with i, x and y, and each channel wraps
        // through uint8_t. For i = 6 and x = 100, red is (240 + 100) mod 256 = 84.
        auto preview = *gfx::Bitmap::create({160, 90});
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 160; ++x)
                preview.set_pixel(x, y,
                                  gfx::premultiply(gfx::argb(255, std::uint8_t(40 * i + x),
                                                             std::uint8_t(2 * y + 20 * i),
                                                             std::uint8_t(255 - x))));
        int number =
            i == 4 ? -1 // a preview that is missing: the frame alone
                   : kit::exui_zairuweitucongzijieji_GroupphotoEx(group, gfx::encode_png(preview));
        kit::exui_zhishuzhi_IconboxEx(list, i, 1,
                                      kit::exui_quweitujubing_GroupphotoEx(group, number).value());
        // Elements 6 and 3 are hidden, which leaves one text and two buttons beside each picture.
        kit::exui_zhiyuansukeshi_IconboxEx(list, i, 6, false);
        kit::exui_zhiyuansukeshi_IconboxEx(list, i, 3, false);
    }
    // The list is refreshed once, after all six items are filled and before the window is shown.
    kit::exui_shuaxin_IconboxEx(list);
    show_main_window();
    // The pointer hovers at list x = 253, past the first 190-pixel item width, so the shot shows a
    // hot item.
    m_app->mouse_move(MainWindow, {203 + 50, 32 + 60});
    std::filesystem::create_directories(screenshot_dir());
    EXPECT_TRUE(m_app->save_png(MainWindow, screenshot_dir() / "main_window.png"));
    open_loading_window();
    // After 40 steps of 30 ms the animation is on frame 40, partway through its 95-frame loop.
    m_app->advance_clock(30ms * 40);
    EXPECT_TRUE(m_app->save_png(LoadingWindow, screenshot_dir() / "loading_window.png"));
    // The group is released only after both shots have been saved.
    kit::exui_leixiaohui_GroupphotoEx(group);
}

} // namespace
} // namespace forms
