/*
 * GoogleTest checks that each embedded picture matches what pictures.h promises. PNG skins are
 * decoded with gfx::decode_png and checked pixel by pixel. The icon and GIF are first checked byte
 * by byte against the ICO and GIF layouts, then decoded. The animation is also stepped through
 * gfx::AnimationPlayer to check total timing, the return to the first frame and the wrap-around.
 */
#include "forms/pictures/pictures.h"
#include "platform/gfx/animation_player.h"
#include "platform/gfx/gif_decoder.h"
#include "platform/gfx/ico_decoder.h"
#include "platform/gfx/png_decoder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace forms::pictures {
namespace {

using gfx::argb;
using gfx::Argb;
using kit::SkinState;

// On a decode failure this records a non-fatal failure and returns a 1 x 1 bitmap. The caller's
// size assertions then fail cleanly instead of dereferencing an empty result.
gfx::Bitmap png(Bytes bytes) {
    auto bitmap = gfx::decode_png(bytes);
    EXPECT_TRUE(bitmap);
    return bitmap ? std::move(*bitmap) : std::move(*gfx::Bitmap::create({1, 1}));
}

// Premultiplied storage may move a translucent channel by one step.
void expect_color(const gfx::Bitmap& bitmap, int x, int y, Argb expected) {
    // Alpha must match exactly, while each colour channel may differ by 1. For example, expected
    // red 250 accepts 249 to 251.
    Argb actual = bitmap.argb_at(x, y);
    SCOPED_TRACE(testing::Message() << "at " << x << "," << y << " " << std::hex << actual
                                    << " expected " << expected);
    EXPECT_EQ(gfx::alpha_of(actual), gfx::alpha_of(expected));
    EXPECT_NEAR(gfx::red_of(actual), gfx::red_of(expected), 1);
    EXPECT_NEAR(gfx::green_of(actual), gfx::green_of(expected), 1);
    EXPECT_NEAR(gfx::blue_of(actual), gfx::blue_of(expected), 1);
}

// The band is rows 0 to 29. The border is columns 0 and 187 plus row 163; there is no top border
// row. For example, (10,20) and (0,100) must be blue, and (10,100) white.
TEST(Pictures, WindowSkinIsABlueBandOverAWhiteBodyWithABlueBorder) {
    gfx::Bitmap skin = png(default_window_skin());
    ASSERT_EQ(skin.size(), (gfx::Size{188, 164}));
    const Argb blue = argb(255, 34, 180, 239);
    const Argb white = argb(255, 255, 255, 255);
    for (int y = 0; y < 164; ++y)
        for (int x = 0; x < 188; ++x) {
            bool band = y < 30;
            bool border = x == 0 || x == 187 || y == 163;
            ASSERT_EQ(skin.argb_at(x, y), band || border ? blue : white) << x << "," << y;
        }
}

TEST(Pictures, ButtonSkinHasFourTranslucentStates) {
    const Argb border = argb(179, 170, 178, 189);
    gfx::Bitmap normal = png(default_button_skin(SkinState::normal));
    gfx::Bitmap hot = png(default_button_skin(SkinState::hot));
    gfx::Bitmap pressed = png(default_button_skin(SkinState::pressed));
    gfx::Bitmap disabled = png(default_button_skin(SkinState::disabled));
    for (const gfx::Bitmap* state : {&normal, &hot, &pressed, &disabled})
        ASSERT_EQ(state->size(), (gfx::Size{45, 25}));
    // These points are the two corners, the top middle and the left middle, all on the one-pixel
    // edge. The first three states share the translucent border, while disabled has an opaque grey
    // one.
    for (auto [x, y] : {std::pair{0, 0}, {44, 24}, {22, 0}, {0, 12}}) {
        expect_color(normal, x, y, border);
        expect_color(hot, x, y, border);
        expect_color(pressed, x, y, border);
        expect_color(disabled, x, y, argb(255, 154, 154, 154));
    }
    expect_color(normal, 1, 1, argb(179, 250, 251, 253));
    expect_color(normal, 43, 23, argb(179, 250, 251, 253));
    expect_color(normal, 22, 2, argb(179, 250, 251, 253));
    expect_color(normal, 22, 22, argb(179, 229, 237, 240));
    expect_color(disabled, 1, 1, argb(179, 201, 202, 203));
    expect_color(disabled, 22, 2, argb(179, 201, 202, 203));
    expect_color(disabled, 22, 22, argb(179, 190, 196, 198));
    for (auto [x, y] : {std::pair{1, 1}, {22, 12}, {43, 23}}) {
        expect_color(hot, x, y, argb(179, 219, 220, 221));
        expect_color(pressed, x, y, argb(179, 198, 199, 200));
    }
}

TEST(Pictures, ListSkinHoldsTenPicturesTheFillsAndTheIdentification) {
    const kit::KitSkinValue& skin = video_list_skin();
    int pictures = 0;
    for (const kit::SkinGroup& group : skin.groups)
        for (const kit::SkinSlot& slot : group.slots)
            pictures += !slot.png.empty();
    // 10 = 2 background + 2 scroll-bar + 6 arrow pictures, as make_video_list_skin sets them.
    EXPECT_EQ(pictures, 10);

    using G = kit::IconboxSkinGroup;
    const kit::SkinGroup& background = skin.group(G::list_background);
    EXPECT_EQ(background.margins, (gfx::Margins{5, 5, 5, 5}));
    for (SkinState state : {SkinState::normal, SkinState::disabled}) {
        gfx::Bitmap list = png(background.slot(state).png);
        gfx::Bitmap button = png(default_button_skin(state));
        ASSERT_EQ(list.size(), button.size());
        // A pixel-for-pixel comparison shows that copy_of kept the button pictures unchanged.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 45; ++x)
                ASSERT_EQ(list.pixel(x, y), button.pixel(x, y));
    }

    EXPECT_EQ(skin.group(G::item).slot(SkinState::hot).fill, argb(179, 18, 184, 254));
    EXPECT_EQ(skin.group(G::item).slot(SkinState::pressed).fill, argb(230, 34, 180, 239));
    EXPECT_EQ(skin.group(G::selected_item).slot(SkinState::normal).fill, argb(230, 34, 180, 239));
    EXPECT_EQ(skin.group(G::selected_item).slot(SkinState::hot).fill, argb(179, 18, 184, 254));

    const kit::SkinGroup& bar = skin.group(G::scroll_bar);
    EXPECT_EQ(bar.margins, (gfx::Margins{3, 8, 3, 8}));
    for (auto [state, alpha] : {std::pair{SkinState::normal, 51}, {SkinState::hot, 128}}) {
        gfx::Bitmap picture = png(bar.slot(state).png);
        ASSERT_EQ(picture.size(), (gfx::Size{10, 34}));
        expect_color(picture, 5, 17, argb(std::uint8_t(alpha), 0, 0, 0));
        // Columns 0 and 9 of the 10-pixel picture are fully transparent in the middle row, and
        // (2,0) is transparent at the top.
        EXPECT_EQ(picture.argb_at(0, 17), 0u) << "the bar is 6 pixels wide";
        EXPECT_EQ(picture.argb_at(9, 17), 0u);
        EXPECT_EQ(picture.argb_at(2, 0), 0u) << "its ends are rounded";
    }
    for (G group : {G::scroll_up, G::scroll_down}) {
        for (SkinState state : {SkinState::normal, SkinState::hot, SkinState::pressed})
            EXPECT_EQ(png(skin.group(group).slot(state).png).size(), (gfx::Size{10, 9}));
        gfx::Bitmap hot = png(skin.group(group).slot(SkinState::hot).png);
        expect_color(hot, 1, 1, argb(255, 255, 255, 255));
    }
    gfx::Bitmap up = png(skin.group(G::scroll_up).slot(SkinState::normal).png);
    expect_color(up, 5, 4, argb(102, 0, 0, 0));

    // Exactly five strings are expected; only the fourth may be empty.
    ASSERT_EQ(skin.identification.size(), 5u);
    EXPECT_EQ(skin.identification[3], "");
    for (std::size_t i : {0u, 1u, 2u, 4u})
        EXPECT_FALSE(skin.identification[i].empty());
}

TEST(Pictures, ControlButtonSkinsAreTwelve30By30Pictures) {
    for (Bytes skin : control_button_skins())
        EXPECT_EQ(png(skin).size(), (gfx::Size{30, 30}));
}

// This reads little-endian values. For example, bytes 0x90, 0x01 give 0x0190 = 400. u32 joins two
// u16 halves in the same way.
std::uint32_t u16(Bytes b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t u32(Bytes b, std::size_t at) {
    return u16(b, at) | (u16(b, at + 2) << 16);
}

// In the ICO header, offset 2 holds the type (1 = icon) and offset 4 the image count. The one
// directory entry starts at 6, so its width and height are bytes 6 and 7 and its data offset is at
// 18. The 8-bit image is a 40-byte header, a 256 × 4 palette, 32 × 32 one-byte pixels, then an AND
// mask of 32 rows × 4 bytes. With the data at 22, the mask starts at 2110 and the file is 2238
// bytes.
TEST(Pictures, AppIconIsOne8BitImageWithAnEmptyMask) {
    Bytes icon = app_icon();
    ASSERT_GE(icon.size(), 22u);
    EXPECT_EQ(u16(icon, 2), 1u);
    ASSERT_EQ(u16(icon, 4), 1u);
    EXPECT_EQ(icon[6], 32);
    EXPECT_EQ(icon[7], 32);
    std::size_t dib = u32(icon, 18);
    EXPECT_EQ(u16(icon, dib + 14), 8u);
    std::size_t palette = 256 * 4;
    std::size_t mask = dib + 40 + palette + 32 * 32;
    ASSERT_EQ(icon.size(), mask + 32 * 4);
    for (std::size_t at = mask; at < icon.size(); ++at)
        ASSERT_EQ(icon[at], 0) << "every pixel opaque";

    auto bitmap = gfx::decode_ico(icon);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->size(), (gfx::Size{32, 32}));
    // This counts pixels brighter than black, showing the icon is more than the black corner
    // pixel.
    int grey = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Argb c = bitmap->argb_at(x, y);
            ASSERT_EQ(gfx::alpha_of(c), 255);
            ASSERT_TRUE(gfx::red_of(c) == gfx::green_of(c) && gfx::green_of(c) == gfx::blue_of(c));
            grey += gfx::red_of(c) > 0;
        }
    EXPECT_EQ(bitmap->argb_at(0, 0), argb(255, 0, 0, 0));
    EXPECT_GT(grey, 100);
}

// The GIF's own blocks, walked without a decoder.
struct GifBlocks {
    int control_blocks_before_each_image = 0; // the most seen before one image
    int images = 0;
    int images_with_control = 0;
    int local_tables = 0;
    int interlaced = 0;
    bool ended = false;
};

// The walk starts past the 13-byte header and screen descriptor and the 64-entry × 3-byte global
// table: 13 + 192 = 205. Extensions are 0x21 followed by a label, where 0xF9 is a graphic control.
// Images start with 0x2C, and 0x3B ends the stream.
GifBlocks walk(Bytes gif) {
    GifBlocks blocks;
    std::size_t at = 13 + 3 * 64;
    int controls = 0;
    // Each sub-block is a length byte followed by that many bytes. The loop follows the lengths up
    // to the zero terminator, and ++at steps past it.
    auto skip_sub_blocks = [&] {
        while (at < gif.size() && gif[at] != 0)
            at += gif[at] + 1u;
        ++at;
    };
    while (at < gif.size()) {
        std::uint8_t kind = gif[at];
        if (kind == 0x3B) {
            blocks.ended = true;
            break;
        }
        if (kind == 0x21) {
            controls += gif[at + 1] == 0xF9;
            at += 2;
            skip_sub_blocks();
        } else if (kind == 0x2C) {
            ++blocks.images;
            // An image counts as controlled only when exactly one graphic control extension came
            // since the previous image.
            blocks.images_with_control += controls == 1;
            controls = 0;
            std::uint8_t packed = gif[at + 9];
            blocks.local_tables += (packed & 0x80) != 0;
            blocks.interlaced += (packed & 0x40) != 0;
            at += 10 + 1; // descriptor, then the LZW code size
            skip_sub_blocks();
        } else {
            // Any other byte stops the walk with ended still false, so the test's ended check
            // fails.
            break;
        }
    }
    return blocks;
}

TEST(Pictures, ProgressGifHasTheDeclaredScreenTableAndBlocks) {
    Bytes gif = progress_gif();
    ASSERT_GT(gif.size(), 13u + 192u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(u16(gif, 6), 400u);
    EXPECT_EQ(u16(gif, 8), 300u);
    std::uint8_t packed = gif[10];
    EXPECT_TRUE(packed & 0x80) << "a global colour table";
    // Bits 4 to 6 hold the colour resolution minus one, so 5 means 6 bits. Bits 0 to 2 give a
    // table of 2^(5+1) = 64 entries, agreeing with the 192 bytes walk skips.
    EXPECT_EQ((packed >> 4) & 7, 5) << "6 bits per primary";
    EXPECT_FALSE(packed & 0x08) << "not sorted";
    EXPECT_EQ(packed & 7, 5) << "64 entries";
    // Index 63 is the last table entry. Every frame also uses it as its transparent index.
    EXPECT_EQ(gif[11], 63) << "background index";
    EXPECT_EQ(gif[12], 0) << "pixel aspect";
    GifBlocks blocks = walk(gif);
    EXPECT_TRUE(blocks.ended);
    EXPECT_EQ(blocks.images, 95);
    EXPECT_EQ(blocks.images_with_control, 95);
    EXPECT_EQ(blocks.local_tables, 0);
    EXPECT_EQ(blocks.interlaced, 0);
}

TEST(Pictures, ProgressGifFramesRedrawOnlyWhatMoves) {
    auto animation = gfx::decode_gif_animation(progress_gif());
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->screen, (gfx::Size{400, 300}));
    EXPECT_EQ(animation->loop_count, 0);
    ASSERT_EQ(animation->frames.size(), 95u);
    const auto& first = animation->frames[0];
    EXPECT_EQ(first.rect, (gfx::Rect{0, 0, 400, 300}));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(gfx::alpha_of(first.pixels->argb_at(x, y)), 255) << x << "," << y;
    EXPECT_EQ(first.pixels->argb_at(5, 5), argb(255, 26, 20, 30));
    for (std::size_t i = 0; i < 95; ++i) {
        const auto& frame = animation->frames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        // GIF delays are in hundredths of a second, so 3 means 30 ms. 95 frames × 30 ms gives the
        // 2850 ms that the player test sums.
        EXPECT_EQ(frame.delay, 3);
        EXPECT_EQ(frame.disposal, gfx::FrameDisposal::keep);
        EXPECT_EQ(frame.transparent_index, 63);
        if (i == 0)
            continue;
        int number = int(i) + 1;
        // The loop index i is zero-based, so frame number = i + 1. Frames 2 and 49 to 52 are 1 x 1
        // transparent updates that change nothing visible.
        bool single = number == 2 || (number >= 49 && number <= 52);
        if (single) {
            EXPECT_EQ(frame.rect, (gfx::Rect{0, 0, 1, 1}));
            EXPECT_EQ(frame.pixels->argb_at(0, 0), 0u);
        } else {
            EXPECT_GT(frame.rect.width * frame.rect.height, 1);
            EXPECT_LT(frame.rect.width * frame.rect.height, 400 * 300);
        }
        EXPECT_LE(frame.rect.bottom(), 247) << "rows 247 to 299 stay as the first frame drew them";
    }
}

TEST(Pictures, ProgressGifShowsDotsOfThreeColoursThatMoveAndComeBack) {
    // A pixel counts as near a colour when each of its channels is within 39 of it.
    auto player = gfx::AnimationPlayer::create(*gfx::decode_gif_animation(progress_gif()));
    ASSERT_TRUE(player);
    auto count_near = [&](Argb color) {
        int n = 0;
        const gfx::Bitmap& canvas = player->canvas();
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                Argb c = canvas.argb_at(x, y);
                n += std::abs(gfx::red_of(c) - gfx::red_of(color)) < 40 &&
                     std::abs(gfx::green_of(c) - gfx::green_of(color)) < 40 &&
                     std::abs(gfx::blue_of(c) - gfx::blue_of(color)) < 40;
            }
        return n;
    };
    EXPECT_GT(count_near(argb(255, 255, 140, 0)), 50) << "orange";
    EXPECT_GT(count_near(argb(255, 0, 210, 230)), 50) << "cyan";
    EXPECT_GT(count_near(argb(255, 150, 80, 240)), 50) << "violet";
    gfx::Bitmap start = *gfx::Bitmap::create({400, 300});
    // Snapshots the canvas after the first frame, taking 400 × 300 elements from data() as one
    // element per pixel.
    std::copy(player->canvas().data(), player->canvas().data() + 400 * 300, start.data());
    int total_ms = player->current_delay_ms();
    // 94 advances reach frame 95, so total_ms adds up the delays of all 95 frames.
    for (int i = 1; i < 95; ++i) {
        ASSERT_TRUE(player->advance());
        total_ms += player->current_delay_ms();
    }
    EXPECT_EQ(total_ms, 2850);
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            differing += player->canvas().pixel(x, y) != start.pixel(x, y);
    EXPECT_LT(differing, 100) << "the last frame has settled back into the first";
    // One more advance is expected to succeed and wrap to frame 0, since loop_count 0 was checked
    // earlier.
    ASSERT_TRUE(player->advance());
    EXPECT_EQ(player->current_frame(), 0);
}

} // namespace
} // namespace forms::pictures
