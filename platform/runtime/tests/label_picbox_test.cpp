// The runtime's Label and PicBox in a window on the headless display, declared as the loading
// window declares them: the label's strip and centred text, the picture box stretching and
// playing an animation frame by frame.

#include "platform/gfx/png_encoder.h"
#include "platform/gfx/tests/fixtures.h"
#include "platform/runtime/label.h"
#include "platform/runtime/picbox.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/with_control.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

using namespace std::chrono_literals;
using testing::TestApplication;

// The window, label and picture box ids must match the template that loading_like builds, because
// every lookup below goes through them.
constexpr WindowId loading{1};
constexpr ControlId label_id{1};
constexpr ControlId picture_id{2};

// Opaque colours; the GIF palette below lists them in this order, so pixel index 0 is red, 1 is
// green and 2 is blue.
constexpr gfx::Argb red = gfx::argb(255, 255, 0, 0);
constexpr gfx::Argb green = gfx::argb(255, 0, 255, 0);
constexpr gfx::Argb blue = gfx::argb(255, 0, 0, 255);

// Three frames of 30 ms, looping without end: the whole screen red, then a green and a blue
// 10 x 10 square at the top-left, each left in place.
Blob three_frame_gif() {
    using namespace gfx::fixtures;
    // Each square frame covers only the 10 x 10 corner, so after it is drawn the rest of the
    // screen still shows the red of the first frame.
    auto square = [](std::uint8_t index) {
        auto frame = gif_frame({0, 0, 10, 10}, std::vector<std::uint8_t>(100, index));
        frame.delay = 3;
        frame.disposal = 1;
        return frame;
    };
    // The first frame fills all 400 x 300 pixels with index 0, so it repaints the whole screen red
    // each time the loop comes back to it.
    auto first = gif_frame({0, 0, 400, 300}, std::vector<std::uint8_t>(400 * 300, 0));
    first.delay = 3;
    first.disposal = 1;
    return Blob::from(make_gif(
        gif_layout({400, 300}, {red, green, blue, 0xFF000000}, {first, square(1), square(2)}, 0)));
}

// Builds one control declaration from its parts, so the template in loading_like reads as a list.
ControlDecl control(std::string type, ControlId id, gfx::Rect geometry,
                    std::vector<PropertySetting> properties) {
    ControlDecl d;
    d.type = std::move(type);
    d.id = id;
    d.geometry = geometry;
    d.properties = std::move(properties);
    return d;
}

// The label takes rows 0 to 15 and the picture box starts at row 16; at 300 rows high it runs past
// the window's bottom edge, so only picture rows 0 to 283 can be seen.
WindowDecl loading_like(PropertyValue picture, int display_mode) {
    WindowDecl w;
    w.id = loading;
    w.geometry = {0, 0, 400, 300};
    w.properties = {{WindowProperty::border_style, 0},
                    {WindowProperty::window_shape, int(WindowShapeValue::rounded)}};
    w.controls = {
        control("Label", label_id, {0, 0, 400, 16},
                {{LabelProperty::text_color, 0xFFFFFF},
                 {LabelProperty::background_color, 0},
                 {LabelProperty::horizontal_alignment, 1},
                 {LabelProperty::vertical_alignment, 1}}),
        control("PicBox", picture_id, {0, 16, 400, 300},
                {{PicBoxProperty::picture, std::move(picture)},
                 {PicBoxProperty::display_mode, display_mode}}),
    };
    return w;
}

class LabelPicBoxTest : public ::testing::Test {
protected:
    // Each test calls this first; later reads of pixels or control state assume the window has
    // finished loading.
    void start(PropertyValue picture, int display_mode = 1) {
        m_app = std::make_unique<TestApplication>(testing::TestApplicationOptions{
            .templates = {loading_like(std::move(picture), display_mode)},
            .entry =
                [] {
                    initialize_runtime();
                    load_startup_window(loading);
                    run_message_loop();
                    return 0;
                },
        });
        ASSERT_TRUE(TestApplication::wait_until([] { return is_window_loaded(loading); }));
    }

    // Waiting for idle lets pending writes and repaints land, so the returned copy reflects every
    // earlier call.
    gfx::Bitmap pixels() {
        m_app->wait_until_idle();
        return *m_app->pixels(loading);
    }

    // Reads the frame index on the control itself, through with_control, and not from the pixels.
    int frame() {
        return *with_control<PicBox>(loading, picture_id,
                                     [](PicBox& box) { return box.current_frame(); });
    }

    // Columns of the label strip that hold a light pixel.
    static std::pair<int, int> text_columns(const gfx::Bitmap& p) {
        // The starting values make first greater than last when no pixel is light, which is the
        // case the "no text drawn" assertion catches.
        int first = 400;
        int last = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 400; ++x)
                if (gfx::green_of(p.argb_at(x, y)) > 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }

    std::unique_ptr<TestApplication> m_app;
};

// The strip pixels at (60, 1) and (340, 14) lie away from the centred text, so they must show the
// black background.
TEST_F(LabelPicBoxTest, LabelIsABlackStripWithItsDefaultCaptionCentredInWhite) {
    start(three_frame_gif());
    gfx::Bitmap p = pixels();
    EXPECT_EQ(read_unit_text(loading, label_id, LabelProperty::caption), "\xB1\xEA\xC7\xA9");
    EXPECT_EQ(p.argb_at(60, 1), gfx::argb(255, 0, 0, 0));
    EXPECT_EQ(p.argb_at(340, 14), gfx::argb(255, 0, 0, 0));
    auto [first, last] = text_columns(p);
    ASSERT_LE(first, last) << "no text drawn";
    // For 400 columns the centre is 199.5, so first plus last equals 399 when the text is centred.
    // A tolerance of 4 on the sum allows 2 pixels of drift, for example 178 to 223 gives 401.
    EXPECT_LE(std::abs((first + last) - 399), 4) << first << ".." << last;
    // The rounded corners cut the strip.
    EXPECT_EQ(p.pixel(0, 0), 0u);
}

// The write comes from the test thread. The new text must reach further out on both sides than the
// default caption, which requires it to be redrawn and still centred.
TEST_F(LabelPicBoxTest, CaptionWrittenFromAnotherThreadIsDrawnWithAmpersandsAsTheyAre) {
    start(three_frame_gif());
    auto narrow = text_columns(pixels());
    write_unit_property(loading, label_id, LabelProperty::caption, text::Text("&&&&&&&&&&&&"));
    auto wide = text_columns(pixels());
    EXPECT_LT(wide.first, narrow.first);
    EXPECT_GT(wide.second, narrow.second);
}

// Each frame lasts 30 ms. At 29 ms the box is still on frame 0, at 30 ms it is on frame 1, at 60
// ms on frame 2, and at 90 ms it is back on frame 0.
TEST_F(LabelPicBoxTest, AnimationAdvancesWithEachDelayAndLoops) {
    start(three_frame_gif());
    EXPECT_EQ(frame(), 0);
    // The picture maps pixel for pixel: its row 0 at window row 16.
    EXPECT_EQ(pixels().argb_at(5, 16 + 5), red);
    // Window row 299 is picture row 283, so the red fill reaches the bottom edge of the window.
    EXPECT_EQ(pixels().argb_at(200, 299), red);
    m_app->advance_clock(29ms);
    EXPECT_EQ(frame(), 0);
    m_app->advance_clock(1ms);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(pixels().argb_at(5, 16 + 5), green);
    // Column 15 is outside the 10 x 10 square, so it still shows the red left in place by frame 0.
    EXPECT_EQ(pixels().argb_at(15, 16 + 5), red);
    m_app->advance_clock(30ms);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(pixels().argb_at(5, 16 + 5), blue);
    m_app->advance_clock(30ms);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(pixels().argb_at(5, 16 + 5), red);
    // 900 ms is 30 frames, which is exactly 10 loops of 3, so the animation must land on frame 0
    // again without having stopped.
    m_app->advance_clock(30ms * 30);
    EXPECT_EQ(frame(), 0);
}

// The picture is 20 x 10, so (19, 25) is its last pixel, while (20, 25) and (5, 26) lie just to
// its right and just below it.
TEST_F(LabelPicBoxTest, StillPictureAtItsNaturalSizeInTheTopLeftCorner) {
    auto still = *gfx::Bitmap::create({20, 10});
    still.fill(gfx::premultiply(blue));
    start(Blob::from(gfx::encode_png(still)), 0);
    gfx::Bitmap p = pixels();
    EXPECT_EQ(p.argb_at(19, 16 + 9), blue);
    EXPECT_EQ(p.argb_at(20, 16 + 9), gfx::button_face_argb);
    EXPECT_EQ(p.argb_at(5, 16 + 10), gfx::button_face_argb);
    EXPECT_EQ(frame(), 0);
}

// The data opens with a GIF signature but breaks off, so decoding fails; the background stays and
// the frame never advances.
TEST_F(LabelPicBoxTest, PictureThatDoesNotDecodeLeavesTheBackground) {
    start(Blob::from({'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}));
    EXPECT_EQ(pixels().argb_at(200, 150), gfx::button_face_argb);
    m_app->advance_clock(100ms);
    EXPECT_EQ(frame(), 0);
}

} // namespace
} // namespace runtime
