/*
 * Tests the GIF decoder and the animation player on files written by make_gif. decode_gif gives
 * the first frame drawn on a transparent logical screen. decode_gif_animation gives the screen,
 * the loop count and each frame with its clipped rect, delay, disposal and transparent index.
 * AnimationPlayer redraws its canvas on each advance and stops after the loops the file asks for.
 * disposal_animation builds one four-frame file that both player tests share.
 */
#include "platform/gfx/animation_player.h"
#include "platform/gfx/gif_decoder.h"
#include "platform/gfx/tests/fixtures.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

using namespace fixtures;

// Opaque red, green, blue and white. Four entries give table field 1, and so a minimum code size
// of 2.
const std::vector<Argb> four_colors{argb(255, 255, 0, 0), argb(255, 0, 255, 0),
                                    argb(255, 0, 0, 255), argb(255, 255, 255, 255)};

// A grid of indexes in row order, width*height of them, chosen by pick.
std::vector<std::uint8_t> indices(Size size, int (*pick)(int x, int y)) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            out.push_back(std::uint8_t(pick(x, y)));
    return out;
}

std::vector<std::uint8_t> filled(Size size, int index) {
    return std::vector<std::uint8_t>(std::size_t(size.width) * size.height, std::uint8_t(index));
}

// Varies along both axes, so a shifted or misordered row shows. Example: (1,2) gives 7%4 = 3.
int stripes(int x, int y) {
    return (x + 3 * y) % 4;
}

TEST(GifDecoder, ComposesTheFirstFrameOnATransparentScreen) {
    GifLayout layout =
        gif_layout({8, 6}, four_colors, {gif_frame({2, 1, 3, 4}, indices({3, 4}, stripes))});
    auto bitmap = decode_gif(make_gif(layout));
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->size(), (Size{8, 6}));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The 3x4 frame sits at (2,1); every screen pixel outside it stays 0.
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(bitmap->argb_at(x, y), inside ? four_colors[stripes(x - 2, y - 1)] : 0u);
        }
}

TEST(GifDecoder, ReadsInterlacedFramesInTheirRowOrder) {
    // Heights below, at and above 8 reach every interlace pass, including passes that get no rows.
    for (int height : {1, 2, 3, 5, 8, 9, 17}) {
        Size size{3, height};
        // Each row holds one index, y%4, so a misplaced row shows at any column.
        auto rows = [](int, int y) { return y % 4; };
        GifLayout plain =
            gif_layout(size, four_colors, {gif_frame({0, 0, 3, height}, indices(size, rows))});
        GifLayout interlaced = plain;
        interlaced.frames[0].interlaced = true;
        auto a = decode_gif(make_gif(plain));
        auto b = decode_gif(make_gif(interlaced));
        ASSERT_TRUE(a && b);
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(b->argb_at(1, y), four_colors[std::size_t(y % 4)]) << height << " " << y;
    }
}

TEST(GifDecoder, DrawsTheTransparentIndexAndIndexesBeyondTheMapTransparent) {
    // Two map entries, but codes of three bits: indexes 2 to 7 lie beyond the map.
    GifLayout layout = gif_layout({4, 2}, {four_colors[0], four_colors[1]});
    layout.code_size = 3;
    layout.frames.push_back(gif_frame({0, 0, 4, 2}, {0, 1, 2, 7, 1, 0, 1, 0}));
    layout.frames[0].transparent = 1;
    auto bitmap = decode_gif(make_gif(layout));
    ASSERT_TRUE(bitmap);
    // Index 1 is transparent and 2 and 7 lie past the map, so only index 0 draws, as red.
    const Argb expected[] = {four_colors[0], 0, 0, 0, 0, four_colors[0], 0, four_colors[0]};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bitmap->argb_at(i % 4, i / 4), expected[i]) << i;
}

TEST(GifDecoder, ClipsFramesToTheLogicalScreen) {
    // A 5x5 frame at (4,3) on a 6x6 screen keeps a 2x3 corner; screen pixel (5,5) is frame pixel
    // (1,2).
    GifLayout layout =
        gif_layout({6, 6}, four_colors, {gif_frame({4, 3, 5, 5}, indices({5, 5}, stripes))});
    auto bitmap = decode_gif(make_gif(layout));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->argb_at(5, 5), four_colors[std::size_t(stripes(1, 2))]);
    EXPECT_EQ(bitmap->argb_at(3, 3), 0u);

    // A frame wholly off the screen clips to an empty rect with no pixels, and the animation still
    // decodes.
    layout.frames.push_back(gif_frame({100, 100, 2, 2}, filled({2, 2}, 1)));
    auto animation = decode_gif_animation(make_gif(layout));
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->frames.size(), 2u);
    EXPECT_EQ(animation->frames[0].rect, (Rect{4, 3, 2, 3}));
    EXPECT_TRUE(animation->frames[1].rect.is_empty());
    EXPECT_FALSE(animation->frames[1].pixels);
}

TEST(GifDecoder, DecodesOnlyTheFirstFrameOfAStillPicture) {
    GifLayout layout = gif_layout(
        {4, 4}, four_colors,
        {gif_frame({0, 0, 4, 4}, filled({4, 4}, 2)), gif_frame({0, 0, 4, 4}, filled({4, 4}, 3))});
    Bytes gif = make_gif(layout);
    // Cut into the second frame's pixel data: the animation fails, the still picture does not
    // notice.
    Bytes cut(gif.begin(), gif.end() - 12);
    EXPECT_FALSE(decode_gif_animation(cut));
    auto bitmap = decode_gif(cut);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->argb_at(3, 3), four_colors[2]);
}

TEST(GifDecoder, RefusesZeroSizedOversizedTruncatedAndFramelessFiles) {
    auto one_frame = [](Size screen, Rect rect) {
        return make_gif(gif_layout(screen, four_colors,
                                   {gif_frame(rect, filled({rect.width, rect.height}, 1))}));
    };
    // Zero frame width, zero frame height, zero screen width, a 16385-wide screen and a 20000-wide
    // frame are all refused.
    EXPECT_FALSE(decode_gif(one_frame({4, 4}, {0, 0, 0, 4})));
    EXPECT_FALSE(decode_gif(one_frame({4, 4}, {0, 0, 4, 0})));
    EXPECT_FALSE(decode_gif(one_frame({0, 4}, {0, 0, 4, 4})));
    EXPECT_FALSE(decode_gif(one_frame({16385, 1}, {0, 0, 1, 1})));
    EXPECT_FALSE(decode_gif(one_frame({4, 4}, {0, 0, 20000, 1})));
    // A file with no frame at all fails.
    EXPECT_FALSE(decode_gif(make_gif(gif_layout({4, 4}, four_colors))));
    Bytes whole = one_frame({4, 4}, {0, 0, 4, 4});
    // Every prefix shorter than the file minus its trailer must fail.
    for (std::size_t cut = 0; cut + 1 < whole.size(); ++cut)
        EXPECT_FALSE(decode_gif({whole.data(), cut})) << cut;
    // Only the trailer missing: the frame is whole.
    EXPECT_TRUE(decode_gif({whole.data(), whole.size() - 1}));
}

TEST(GifAnimation, ReadsFrameTimingDisposalTransparencyAndLoopCount) {
    GifLayout layout = gif_layout({5, 5}, four_colors, {}, 0);
    layout.frames.push_back(gif_frame({0, 0, 5, 5}, filled({5, 5}, 0)));
    layout.frames.back().delay = 3;
    layout.frames.back().disposal = 1;
    layout.frames.push_back(gif_frame({1, 1, 2, 2}, filled({2, 2}, 3)));
    layout.frames.back().delay = 7;
    layout.frames.back().disposal = 2;
    layout.frames.back().transparent = 3;
    layout.frames.push_back(gif_frame({0, 0, 1, 1}, {1}));
    layout.frames.back().control = false;
    // The third frame has no control extension, so it comes back with unspecified disposal and
    // delay 0.
    auto animation = decode_gif_animation(make_gif(layout));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->screen, (Size{5, 5}));
    // Loop count 0 comes back as 0, not as absent.
    EXPECT_EQ(animation->loop_count, 0);
    ASSERT_EQ(animation->frames.size(), 3u);
    EXPECT_EQ(animation->frames[0].delay, 3);
    EXPECT_EQ(animation->frames[0].disposal, FrameDisposal::keep);
    EXPECT_EQ(animation->frames[0].transparent_index, -1);
    EXPECT_EQ(animation->frames[1].delay, 7);
    EXPECT_EQ(animation->frames[1].disposal, FrameDisposal::restore_background);
    EXPECT_EQ(animation->frames[1].transparent_index, 3);
    // The transparent index 3 is drawn as 0 in the frame's own pixels.
    EXPECT_EQ(animation->frames[1].pixels->argb_at(0, 0), 0u);
    EXPECT_EQ(animation->frames[2].disposal, FrameDisposal::unspecified);
    EXPECT_EQ(animation->frames[2].delay, 0);

    // Without the looping extension, the loop count is absent.
    layout.loop_count.reset();
    EXPECT_FALSE(decode_gif_animation(make_gif(layout))->loop_count);
}

// Four frames over a red screen, each a 2 x 2 square at the same place, one per disposal.
Animation disposal_animation(std::optional<int> loop_count) {
    // Frame 0 fills the screen red and keeps it. Frame 1 draws green and restores the previous
    // canvas, and frame 2 draws blue and restores the background. Frame 3 puts white at (0,0) with
    // disposal 0.
    GifLayout layout = gif_layout({4, 4}, four_colors, {}, loop_count);
    layout.frames.push_back(gif_frame({0, 0, 4, 4}, filled({4, 4}, 0)));
    layout.frames.back().disposal = 1;
    layout.frames.back().delay = 4;
    layout.frames.push_back(gif_frame({1, 1, 2, 2}, filled({2, 2}, 1)));
    layout.frames.back().disposal = 3; // restore previous: red again
    layout.frames.push_back(gif_frame({1, 1, 2, 2}, filled({2, 2}, 2)));
    layout.frames.back().disposal = 2; // restore background: cleared
    layout.frames.push_back(gif_frame({0, 0, 1, 1}, {3}));
    layout.frames.back().disposal = 0;
    return *decode_gif_animation(make_gif(layout));
}

TEST(AnimationPlayer, ComposesFramesByTheirDisposalMethods) {
    auto player = AnimationPlayer::create(disposal_animation(0));
    ASSERT_TRUE(player);
    const Bitmap& canvas = player->canvas();
    EXPECT_EQ(player->current_frame(), 0);
    // A delay of 4 in the file plays as 40 ms.
    EXPECT_EQ(player->current_delay_ms(), 40);
    EXPECT_EQ(canvas.argb_at(1, 1), four_colors[0]);
    ASSERT_TRUE(player->advance());
    EXPECT_EQ(canvas.argb_at(1, 1), four_colors[1]);
    EXPECT_EQ(player->current_delay_ms(), 100) << "a delay of 0 is slowed down";
    ASSERT_TRUE(player->advance());
    EXPECT_EQ(canvas.argb_at(1, 1), four_colors[2]);
    // The green square was undone before the blue one was drawn, so red shows outside it.
    EXPECT_EQ(canvas.argb_at(0, 0), four_colors[0]);
    ASSERT_TRUE(player->advance());
    EXPECT_EQ(canvas.argb_at(1, 1), 0u) << "the blue square was cleared";
    EXPECT_EQ(canvas.argb_at(0, 0), four_colors[3]);
    EXPECT_EQ(canvas.argb_at(3, 3), four_colors[0]);
    // After the last frame the player wraps to frame 0, whose full-screen red covers the white
    // pixel.
    ASSERT_TRUE(player->advance());
    EXPECT_EQ(player->current_frame(), 0);
    EXPECT_EQ(canvas.argb_at(1, 1), four_colors[0]);
    EXPECT_EQ(canvas.argb_at(0, 0), four_colors[0]);
}

TEST(AnimationPlayer, LoopsAsTheLoopCountSays) {
    struct Case {
        std::optional<int> loop_count;
        int frames_shown; // 0: without end
    };
    // No loop count plays the four frames once, and count n plays them n more times: 1 gives 8 and
    // 2 gives 12. Count 0 never ends.
    const Case cases[] = {{std::nullopt, 4}, {1, 8}, {2, 12}, {0, 0}};
    for (const Case& c : cases) {
        auto player = AnimationPlayer::create(disposal_animation(c.loop_count));
        ASSERT_TRUE(player);
        // shown starts at 1 for the frame already on the canvas; a count of 1000 is taken as
        // endless.
        int shown = 1;
        while (shown < 1000 && player->advance())
            ++shown;
        EXPECT_EQ(shown, c.frames_shown ? c.frames_shown : 1000);
        EXPECT_EQ(player->finished(), c.frames_shown != 0);
    }
    // An animation with no frames yields no player.
    EXPECT_FALSE(AnimationPlayer::create(Animation{{4, 4}, 0, {}}));
}

} // namespace
} // namespace gfx
