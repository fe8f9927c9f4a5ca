// The kit's controls in a whole window on the headless display: the skinned frame's painting,
// clipping and mouse handling, the buttons, and the list's cells and events.

#include "platform/gfx/png_encoder.h"
#include "platform/kit/events.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/iconbox_ex.h"
#include "platform/kit/iconbox_ex_operations.h"
#include "platform/kit/kit.h"
#include "platform/kit/properties.h"
#include "platform/kit/skins.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/journal.h"
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/with_control.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace kit {
namespace {

using runtime::CommonProperty;
using runtime::ControlId;
using runtime::testing::TestApplication;

// The window under test; frame_id is the skinned frame control that paints over the whole window.
constexpr runtime::WindowId skinned{1};
constexpr ControlId frame_id{10};
constexpr ControlId button_ids[] = {ControlId{11}, ControlId{12}, ControlId{13}};
// Each button is 24 pixels wide and 4 from the top, so the third one spans 762 to 785.
constexpr int button_lefts[] = {696, 728, 762};
constexpr ControlId list_id{14};
// Window and control together, the form the list commands take.
constexpr ControlRef list{skinned, list_id};
// The opaque blue that the built-in skin's title band is expected to show.
constexpr gfx::Argb band_blue = gfx::argb(255, 34, 180, 239);

using runtime::testing::Journal;

// The handler records "name a,b" for each event. It holds the journal by reference, so the journal
// must outlive every handler.
runtime::EventHandler logger(Journal& journal, std::string name) {
    return [&journal, name](int a, int b) {
        journal.add(name + " " + std::to_string(a) + "," + std::to_string(b));
    };
}

// Every control is declared invisible. The test ControlsShowThoughDeclaredHidden checks that they
// appear anyway.
runtime::ControlDecl hidden_control(std::string type, ControlId id, gfx::Rect geometry,
                                    std::vector<runtime::PropertySetting> properties,
                                    std::vector<runtime::EventBinding> bindings = {}) {
    runtime::ControlDecl control;
    control.type = std::move(type);
    control.id = id;
    control.geometry = geometry;
    control.visible = false;
    control.properties = std::move(properties);
    control.bindings = std::move(bindings);
    return control;
}

// A 791 x 544 skinned window laid out as the program's main window, with its controls declared
// hidden as there.
runtime::WindowDecl skinned_window(Journal& journal) {
    runtime::WindowDecl window;
    window.id = skinned;
    // The 791 x 544 size is what the pixel loops and the edge cases below rely on.
    window.geometry = {100, 100, 791, 544};
    for (int i = 0; i < 3; ++i) {
        window.controls.push_back(hidden_control(
            "ButtonEx", button_ids[i], {button_lefts[i], 4, 24, 24},
            {{ButtonExProperty::caption, text::Text("\xB4\xF3")}}, // 大
            {{ButtonExEvent::clicked, logger(journal, "clicked" + std::to_string(i))}}));
    }
    // The list fills the window below row 32: 32 + 512 = 544. Each cell is 190 pixels wide.
    window.controls.push_back(hidden_control(
        "IconboxEx", list_id, {0, 32, 791, 512}, {{IconboxExProperty::item_width, 190}},
        {{IconboxExEvent::item_released, logger(journal, "released")},
         {IconboxExEvent::item_double_clicked, logger(journal, "double")},
         {IconboxExEvent::hot_item_changed, logger(journal, "hot")}}));
    // With units over the title, children may draw on the title band. The two semi-transparent
    // colours are the ones FramePaints blends with over().
    window.controls.push_back(
        hidden_control("WindowEx", frame_id, {0, 0, 48, 48},
                       {{WindowExProperty::frame_units_over_title, 1},
                        {WindowExProperty::frame_title, text::Text("Korvane")},
                        {WindowExProperty::frame_outer_color, std::int32_t(0x96808080)},
                        {WindowExProperty::frame_inner_color, std::int32_t(0x8CFFFFFF)}}));
    return window;
}

// The program's six elements, with `items` items whose element 2 reads "item N".
void fill_list(int items) {
    struct Element {
        ElementType type;
        gfx::Rect rect;
        int alignment;
    };
    const Element elements[] = {
        {ElementType::framed_picture, {4, 4, 106, 106}, 1},
        {ElementType::text, {112, 4, 80, 80}, 4},
        {ElementType::text, {92, 40, 120, 50}, 4},
        {ElementType::button, {115, 90, 35, 18}, 4},
        {ElementType::button, {155, 90, 35, 18}, 4},
        {ElementType::button, {215, 70, 35, 18}, 4},
    };
    int position = 1;
    // Elements go in at positions 1 to 6 in the table's order, so their numbers match the element
    // numbers used below.
    for (const auto& e : elements)
        exui_charuyuansu_IconboxEx(list, position++, e.type, e.rect.x, e.rect.y, e.rect.width,
                                   e.rect.height, true, e.alignment);
    // Items are appended to an empty list, so each new item's number is i. Elements 3 and 6 are
    // hidden in every item, which is why clicks on element 3's place later hit element 1.
    for (int i = 1; i <= items; ++i) {
        exui_charuxiangmu_IconboxEx(list);
        exui_zhiwenben_IconboxEx(list, i, 2, "item " + std::to_string(i));
        exui_zhiwenben_IconboxEx(list, i, 3, "Z:/videos/" + std::to_string(i) + ".mp4");
        exui_zhiwenben_IconboxEx(list, i, 4, "\xB4\xF2\xBF\xAA"); // 打开
        exui_zhiwenben_IconboxEx(list, i, 5, "\xCE\xBB\xD6\xC3"); // 位置
        exui_zhishuzhi_IconboxEx(list, i, 1, -1);
        exui_zhiyuansukeshi_IconboxEx(list, i, 6, false);
        exui_zhiyuansukeshi_IconboxEx(list, i, 3, false);
    }
    exui_shuaxin_IconboxEx(list);
}

// Channel-wise distance of two colours.
int distance(gfx::Argb a, gfx::Argb b) {
    // The result is the largest absolute difference over the four bytes, alpha included. For
    // example, 0xFF102030 against 0xFF122A30 gives max(0, 10, 2, 0) = 10.
    int d = 0;
    for (int shift : {0, 8, 16, 24})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// `top` drawn source-over an opaque `under`.
gfx::Argb over(gfx::Argb top, gfx::Argb under) {
    // Blends each colour channel with rounding, and the result is opaque because `under` is. For
    // example, the red of 0x96808080 over band_blue is (128 * 150 + 34 * 105 + 127) / 255 = 89.
    int a = gfx::alpha_of(top);
    auto channel = [&](int shift) {
        int t = int((top >> shift) & 0xFF);
        int u = int((under >> shift) & 0xFF);
        return std::uint8_t((t * a + u * (255 - a) + 127) / 255);
    };
    return gfx::argb(255, channel(16), channel(8), channel(0));
}

class KitWindowTest : public ::testing::Test {
protected:
    // The kit's control types are registered before the application loads the window that declares
    // them.
    void SetUp() override {
        register_kit_controls();
        // The entry plays the program's main: it initializes the runtime, loads window 1 and runs
        // the message loop until it ends.
        m_app = std::make_unique<TestApplication>(runtime::testing::TestApplicationOptions{
            .templates = {skinned_window(m_journal)},
            .entry =
                [] {
                    runtime::initialize_runtime();
                    runtime::load_startup_window(skinned);
                    runtime::run_message_loop();
                    return 0;
                },
        });
        // A failed wait stops the test here, so every test starts with the window loaded and idle.
        ASSERT_TRUE(TestApplication::wait_until([] { return runtime::is_window_loaded(skinned); }));
        ASSERT_TRUE(m_app->wait_until_idle());
    }

    // Waiting for idle first lets repaints caused by earlier writes and input land before the
    // capture is copied out.
    gfx::Bitmap pixels() {
        m_app->wait_until_idle();
        return *m_app->pixels(skinned);
    }

    TestApplication& app() { return *m_app; }

    // Turns list coordinates into window ones, since the list starts 32 pixels down.
    gfx::Point list_point(int x, int y) const { return {x, 32 + y}; }

    // Declared before m_app, so it is destroyed after the application whose handlers refer to it.
    Journal m_journal;
    std::unique_ptr<TestApplication> m_app;
};

TEST_F(KitWindowTest, FramePaintsTheBandAndBothFrameLines) {
    gfx::Bitmap p = pixels();
    const gfx::Argb outer = 0x96808080;
    const gfx::Argb inner = 0x8CFFFFFF;
    const gfx::Argb white = 0xFFFFFFFF;
    struct Case {
        gfx::Point at;
        gfx::Argb expected;
    };
    // Row 0 and column 0 carry the outer line; one pixel in lies the inner one.
    const Case cases[] = {
        {{300, 15}, band_blue},               // title band
        {{300, 0}, over(outer, band_blue)},   // outer line along the top
        {{300, 1}, over(inner, band_blue)},   // inner line inside it
        {{0, 300}, over(outer, band_blue)},   // outer line over the skin's blue border
        {{790, 300}, over(outer, band_blue)}, // the right edge
        {{300, 543}, over(outer, band_blue)}, // the bottom edge
        {{789, 300}, over(inner, white)},     // the inner line on the right, under the list
        {{300, 542}, over(inner, white)},     // and at the bottom
        {{400, 31}, white},                   // the skin's body starts below the band
    };
    // A tolerance of 2 per channel absorbs blending rounding. A failure prints the point and the
    // actual colour in hex.
    for (const auto& c : cases)
        EXPECT_LE(distance(p.argb_at(c.at.x, c.at.y), c.expected), 2)
            << c.at.x << "," << c.at.y << std::hex << " " << p.argb_at(c.at.x, c.at.y);
}

TEST_F(KitWindowTest, ControlsShowThoughDeclaredHiddenAndNeverCoverTheFrame) {
    // Taken with every control showing; then each control's element_visible is set to 0 to leave
    // the frame alone.
    gfx::Bitmap with_controls = pixels();
    for (ControlId id : {button_ids[0], button_ids[1], button_ids[2]})
        runtime::write_unit_property(skinned, id, ButtonExProperty::element_visible, 0);
    runtime::write_unit_property(skinned, list_id, IconboxExProperty::element_visible, 0);
    gfx::Bitmap frame_only = pixels();

    int ring_differences = 0;
    // The ring is the outer two rows and columns, where both frame lines lie. Controls must not
    // change any pixel there.
    for (int y = 0; y < 544; ++y)
        for (int x = 0; x < 791; ++x)
            if ((x < 2 || y < 2 || x >= 789 || y >= 542) &&
                with_controls.pixel(x, y) != frame_only.pixel(x, y))
                ++ring_differences;
    EXPECT_EQ(ring_differences, 0);
    // The list's background shows at its corner, the buttons stand on the band.
    EXPECT_NE(with_controls.pixel(3, 34), frame_only.pixel(3, 34));
    for (int left : button_lefts) {
        EXPECT_NE(with_controls.pixel(left, 16), frame_only.pixel(left, 16)) << left;
        // The pixels just left and right of each 24-pixel button stay pure band blue, so a button
        // paints only within its own rectangle.
        EXPECT_EQ(with_controls.argb_at(left - 1, 16), band_blue) << left;
        EXPECT_EQ(with_controls.argb_at(left + 24, 16), band_blue) << left;
    }
}

TEST_F(KitWindowTest, PressesOnTheFrameAskForSizingNearEdgesAndMoveInTheTitleBar) {
    using display::ResizeEdge;
    struct Case {
        gfx::Point at;
        bool resize;
        ResizeEdge edge;
    };
    // The sizing band is three pixels deep: x 2 counts as left and x 788 = 791 - 3 as right, while
    // y 3 does not count as top. The two title-bar points below the band ask for a move instead.
    const Case cases[] = {
        {{0, 300}, true, ResizeEdge::left},
        {{2, 20}, true, ResizeEdge::left},
        {{788, 20}, true, ResizeEdge::right},
        {{400, 0}, true, ResizeEdge::top},
        {{400, 543}, true, ResizeEdge::bottom},
        {{1, 1}, true, ResizeEdge::top_left},
        {{790, 2}, true, ResizeEdge::top_right},
        {{0, 543}, true, ResizeEdge::bottom_left},
        {{790, 541}, true, ResizeEdge::bottom_right},
        {{400, 3}, false, {}},
        {{100, 29}, false, {}},
    };
    // The handle and outer rectangle are read once, so each request can be checked against the
    // window's screen position.
    auto handle = *app().handle(skinned);
    gfx::Rect outer = app().window_info(skinned)->outer;
    std::size_t expected_count = 0;
    for (const auto& c : cases) {
        app().click(skinned, c.at);
        auto requests = app().display().drag_requests();
        // Each press adds exactly one request, either a resize or a move.
        ASSERT_EQ(requests.size(), ++expected_count) << c.at.x << "," << c.at.y;
        EXPECT_EQ(requests.back().window, handle);
        EXPECT_EQ(requests.back().is_resize, c.resize) << c.at.x << "," << c.at.y;
        if (c.resize) {
            EXPECT_EQ(requests.back().edge, c.edge) << c.at.x << "," << c.at.y;
        }
        // The request carries screen coordinates: the window's outer origin plus the point.
        EXPECT_EQ(requests.back().screen_point, (gfx::Point{outer.x + c.at.x, outer.y + c.at.y}));
    }
    // Below the title bar, away from the edges, a press does nothing.
    app().click(skinned, {400, 30});
    app().click(skinned, {3, 300}); // over the list: the list takes it
    // Neither of the last two presses added a request.
    EXPECT_EQ(app().display().drag_requests().size(), expected_count);
}

TEST_F(KitWindowTest, TitleBarDoubleClickOnlyMovesOnItsFirstPress) {
    auto before = app().window_info(skinned)->outer;
    // The two presses add one request in all, and the unchanged outer rectangle and normal state
    // show that the double click neither moved nor maximized the window.
    app().double_click(skinned, {300, 15});
    EXPECT_EQ(app().display().drag_requests().size(), 1u);
    EXPECT_EQ(app().window_info(skinned)->outer, before);
    EXPECT_EQ(app().window_info(skinned)->state, display::WindowState::normal);
}

TEST_F(KitWindowTest, SizingBandsShowSizingCursors) {
    struct Case {
        gfx::Point at;
        display::Cursor cursor;
    };
    // Corners pick the diagonal cursors. The title-bar point lies outside the band, so it keeps
    // the arrow.
    const Case cases[] = {
        {{1, 300}, display::Cursor::size_we},   {{789, 300}, display::Cursor::size_we},
        {{400, 1}, display::Cursor::size_ns},   {{400, 542}, display::Cursor::size_ns},
        {{0, 0}, display::Cursor::size_nwse},   {{790, 543}, display::Cursor::size_nwse},
        {{790, 0}, display::Cursor::size_nesw}, {{0, 543}, display::Cursor::size_nesw},
        {{300, 15}, display::Cursor::arrow},
    };
    for (const auto& c : cases) {
        app().mouse_move(skinned, c.at);
        EXPECT_EQ(app().window_info(skinned)->cursor, c.cursor) << c.at.x << "," << c.at.y;
    }
}

TEST_F(KitWindowTest, ButtonClicksWhenReleasedOverTheButtonItWasPressedOn) {
    // The centre of the third button: 762 + 12.
    gfx::Point close{762 + 12, 16};
    app().click(skinned, close);
    EXPECT_EQ(m_journal.take(), (std::vector<std::string>{"clicked2 0,0"}));

    // A click needs both press and release on the same button, so neither mixed pair fires.
    app().mouse_press(skinned, close);
    app().mouse_release(skinned, {500, 16}); // released off the button
    app().mouse_press(skinned, {500, 16});   // pressed off it
    app().mouse_release(skinned, close);
    EXPECT_TRUE(m_journal.take().empty());

    // Once disabled, the button ignores a full click.
    runtime::write_unit_property(skinned, button_ids[2], ButtonExProperty::element_disabled, 1);
    app().click(skinned, close);
    EXPECT_TRUE(m_journal.take().empty());
}

TEST_F(KitWindowTest, ButtonStatesDrawTheirOwnPictures) {
    gfx::Point centre{728 + 12, 16};
    // Each sample goes through pixels(), so it waits for the repaint of the state just entered.
    auto at_centre = [&] { return pixels().pixel(centre.x, centre.y); };
    auto normal = at_centre();
    app().mouse_move(skinned, centre);
    auto hot = at_centre();
    app().mouse_press(skinned, centre);
    auto pressed = at_centre();
    app().mouse_release(skinned, centre);
    runtime::write_unit_property(skinned, button_ids[1], ButtonExProperty::element_disabled, 1);
    // The pointer moves off first, so the disabled look is not mixed with the hot one.
    app().mouse_move(skinned, {300, 15});
    auto disabled = at_centre();
    EXPECT_NE(normal, hot);
    EXPECT_NE(hot, pressed);
    EXPECT_NE(normal, disabled);
}

TEST_F(KitWindowTest, CellsStandInFourCentredColumnsAndLightUpUnderThePointer) {
    fill_list(6);
    // Four 190-pixel cells with 5-pixel gaps take 775 pixels, leaving 8 on each side of 791, hence
    // 8, 203, 398 and 593. Six items make two rows, so no scroll bar takes width.
    const int lefts[] = {8, 203, 398, 593};
    for (int column = 0; column < 4; ++column) {
        int x = lefts[column];
        app().mouse_move(skinned, list_point(x + 2, 2));
        gfx::Bitmap p = pixels();
        // The expected hot fill is this partly transparent blue drawn over whatever lies just left
        // of the cell.
        gfx::Argb hot_fill = gfx::argb(179, 18, 184, 254);
        // A sharp change at x and again at x + 190 shows the lit cell spans exactly 190 pixels.
        EXPECT_GT(distance(p.argb_at(x - 1, 34), p.argb_at(x, 34)), 40) << x;
        EXPECT_LE(distance(p.argb_at(x + 1, 34), over(hot_fill, p.argb_at(x - 1, 34))), 12) << x;
        EXPECT_GT(distance(p.argb_at(x + 190, 34), p.argb_at(x + 189, 34)), 40) << x;
    }
    auto events = m_journal.take();
    ASSERT_FALSE(events.empty());
    // The pointer at (x + 2, 2) is in item 4's cell but outside element 1, which starts at (4, 4),
    // so the element reported is 0.
    EXPECT_EQ(events.back(), "hot 4,0");
}

TEST_F(KitWindowTest, ReleasesDoubleClicksAndHotChangesCarryItemAndElement) {
    fill_list(6);
    // Cells are 115 pixels apart in each direction. In cell coordinates (130, 99) falls inside
    // element 4's 115..150 by 90..108, and (170, 99) inside element 5's 155..190.
    gfx::Point open_of_item_6 = list_point(203 + 130, 115 + 99);
    gfx::Point folder_of_item_1 = list_point(8 + 170, 99);
    gfx::Point picture_of_item_2 = list_point(203 + 50, 50);

    app().mouse_move(skinned, picture_of_item_2);
    app().double_click(skinned, open_of_item_6);
    // The double click logs a release for each press, with the double click between them. The
    // pointer's arrival on item 6 logs the hot change first.
    EXPECT_EQ(m_journal.take(), (std::vector<std::string>{"hot 2,1", "hot 6,4", "released 6,4",
                                                          "double 6,4", "released 6,4"}));

    // The release counts where it happens, whatever was pressed.
    app().mouse_press(skinned, picture_of_item_2);
    app().mouse_release(skinned, folder_of_item_1);
    // The press on item 2 is not reported; only the release over item 1's element 5 counts.
    EXPECT_EQ(m_journal.take(), (std::vector<std::string>{"hot 2,1", "hot 1,5", "released 1,5"}));

    // The gap between cells is no item: nothing is released there; hidden elements are not hit.
    app().click(skinned, list_point(200, 50));
    app().click(skinned, list_point(8 + 100, 60)); // element 3's place, hidden
    // x 200 lies between the first cell, which ends at 197, and the second, which starts at 203,
    // so no item is hit. At (108, 60) hidden element 3 is skipped, and element 1's 4..110 takes
    // it.
    EXPECT_EQ(m_journal.take(), (std::vector<std::string>{"hot 0,0", "hot 1,1", "released 1,1"}));
}

TEST_F(KitWindowTest, PictureElementsDrawTheirBitmapInsideTheFrame) {
    fill_list(2);
    GroupphotoEx* group = nullptr;
    exui_leichushihua_GroupphotoEx(group);
    // The group's size matches element 1's 106 x 106 frame, and the 20 x 10 PNG gets number 1.
    exui_chuangjian_GroupphotoEx(group, 106, 106);
    auto red = *gfx::Bitmap::create({20, 10});
    red.fill(gfx::premultiply(gfx::argb(255, 220, 0, 0)));
    int number = exui_zairuweitucongzijieji_GroupphotoEx(group, gfx::encode_png(red));
    ASSERT_EQ(number, 1);
    // Item 2's element 1 takes the handle of picture 1 as its value.
    exui_zhishuzhi_IconboxEx(list, 2, 1, exui_quweitujubing_GroupphotoEx(group, 1).value());
    gfx::Bitmap p = pixels();
    // Item 2's picture fills 102 x 102 at 6, 6 of its cell; item 1 keeps its empty frame.
    EXPECT_EQ(p.argb_at(203 + 6, 32 + 6), gfx::argb(255, 220, 0, 0));
    // 6 + 102 - 1 = 107 is the last row and column of the picture.
    EXPECT_EQ(p.argb_at(203 + 107, 32 + 107), gfx::argb(255, 220, 0, 0));
    // Column 5 is the frame around the picture, not the picture itself.
    EXPECT_NE(p.argb_at(203 + 5, 32 + 50), gfx::argb(255, 220, 0, 0));
    EXPECT_NE(p.argb_at(8 + 50, 32 + 50), gfx::argb(255, 220, 0, 0));
    exui_leixiaohui_GroupphotoEx(group);
    // A released group's bitmap resolves to nothing: the frame alone.
    runtime::write_unit_property(skinned, list_id, IconboxExProperty::alpha, 255);
    EXPECT_NE(pixels().argb_at(203 + 50, 32 + 50), gfx::argb(255, 220, 0, 0));
}

TEST_F(KitWindowTest, WheelAndScrollBarScrollTheRows) {
    // 40 items in 4 columns make 10 rows: 10 x 115 less the last 5-pixel gap gives 1145.
    fill_list(40); // 10 rows: 1145 pixels in a 512-pixel list
    auto offset = [] {
        return *runtime::with_control<IconboxEx>(
            skinned, list_id, [](IconboxEx& box) { return box.scroll_offset(); });
    };
    // One notch down scrolls one row of 115 pixels; two notches up stop at 0.
    app().mouse_wheel(skinned, list_point(300, 200), -120);
    EXPECT_EQ(offset(), 115);
    app().mouse_wheel(skinned, list_point(300, 200), 240);
    EXPECT_EQ(offset(), 0);
    // (786, 508) lies in the scroll bar's down arrow, which spans x 781..790 and y 503..511.
    app().click(skinned, list_point(786, 508)); // the down arrow
    EXPECT_EQ(offset(), 115);
    app().mouse_wheel(skinned, list_point(300, 200), -120 * 100);
    // The huge wheel turn is clamped at the largest offset, 1145 - 512 = 633.
    EXPECT_EQ(offset(), 1145 - 512);
    // After scrolling, hit-testing follows the rows: the top row is now item 21's row partly.
    app().click(skinned, list_point(8 + 50, 512 - 60));
    auto events = m_journal.take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "released 37,1");
}

// The list draws the skin its property carries; a carried skin whose pictures do not decode
// leaves the built-in one in place.
TEST_F(KitWindowTest, TheListDrawsTheBackgroundOfTheSkinItCarries) {
    gfx::Point inside = list_point(400, 300);
    gfx::Argb builtin = pixels().argb_at(inside.x, inside.y);

    // A single 8 x 8 red picture fills the normal state of the list-background group.
    gfx::Bitmap red_picture = *gfx::Bitmap::create({8, 8});
    red_picture.fill(gfx::premultiply(gfx::argb(255, 200, 0, 0)));
    KitSkinValue red;
    red.group(IconboxSkinGroup::list_background).slot(SkinState::normal).png =
        gfx::encode_png(red_picture);
    runtime::write_unit_property(skinned, list_id, IconboxExProperty::skin, skin_property(red));
    EXPECT_EQ(pixels().argb_at(inside.x, inside.y), gfx::argb(255, 200, 0, 0));

    KitSkinValue broken = red;
    // Cut to 20 bytes, the PNG no longer decodes, so the point shows the built-in background
    // again.
    broken.group(IconboxSkinGroup::list_background).slot(SkinState::normal).png.resize(20);
    runtime::write_unit_property(skinned, list_id, IconboxExProperty::skin, skin_property(broken));
    EXPECT_EQ(pixels().argb_at(inside.x, inside.y), builtin);
}

TEST_F(KitWindowTest, ListCommandsFailWithoutEffectOnAMissingList) {
    // No control has id 99. Each command answers with its failure value: false, 0 or an empty
    // text.
    ControlRef missing{skinned, ControlId{99}};
    EXPECT_FALSE(exui_zhiwenben_IconboxEx(missing, 1, 1, "x"));
    EXPECT_EQ(exui_charuxiangmu_IconboxEx(missing), 0);
    EXPECT_EQ(exui_quwenben_IconboxEx(missing, 1, 1), "");
    // A button is no list, so the list command fails on it.
    ControlRef not_a_list{skinned, button_ids[0]};
    EXPECT_FALSE(exui_shuaxin_IconboxEx(not_a_list));
    fill_list(1);
    EXPECT_EQ(exui_quwenben_IconboxEx(list, 1, 3), "Z:/videos/1.mp4");
    // After fill_list(1) there is no item 2, so the read gives the empty text.
    EXPECT_EQ(exui_quwenben_IconboxEx(list, 2, 3), "");
}

} // namespace
} // namespace kit
