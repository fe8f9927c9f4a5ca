#include "platform/gfx/painter.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace gfx {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t black = 0xFF000000;

Bitmap make_bitmap(int width, int height, std::uint32_t fill = white) {
    auto bitmap = Bitmap::create({width, height});
    EXPECT_TRUE(bitmap);
    bitmap->fill(fill);
    return std::move(*bitmap);
}

// The smallest rectangle holding every pixel that differs from `background`.
Rect ink_bounds(const Bitmap& bitmap, std::uint32_t background = white) {
    int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y) == background)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

bool same_pixels(const Bitmap& a, const Bitmap& b) {
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

TEST(Painter, FillsWithArgbAndColorref) {
    Bitmap bitmap = make_bitmap(4, 3, 0);
    Painter painter(bitmap);
    painter.fill_rect({0, 0, 1, 3}, argb(255, 10, 20, 30));
    painter.fill_rect_colorref({1, 0, 1, 3}, 0x00FF8800);
    painter.fill_rect_colorref({2, 0, 1, 3}, button_face_colorref);
    painter.fill_rect({3, 0, 1, 3}, argb(128, 255, 0, 0));
    EXPECT_EQ(bitmap.argb_at(0, 1), argb(255, 10, 20, 30));
    EXPECT_EQ(bitmap.argb_at(1, 1), argb(255, 0, 0x88, 0xFF));
    EXPECT_EQ(bitmap.argb_at(2, 1), button_face_argb);
    EXPECT_EQ(bitmap.pixel(3, 1), premultiply(argb(128, 255, 0, 0)));
}

TEST(Painter, OutlineLaysATranslucentColourOnceOnEveryEdgePixel) {
    Bitmap bitmap = make_bitmap(6, 5, 0);
    Painter painter(bitmap);
    painter.draw_rect_outline({1, 1, 4, 3}, argb(150, 128, 128, 128));
    std::uint32_t edge = premultiply(argb(150, 128, 128, 128));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool on_edge = (x >= 1 && x <= 4 && (y == 1 || y == 3)) ||
                           (y >= 1 && y <= 3 && (x == 1 || x == 4));
            EXPECT_EQ(bitmap.pixel(x, y), on_edge ? edge : 0u) << x << "," << y;
        }
    }
}

TEST(Painter, ClipStackAndTranslationNestAndRestore) {
    Bitmap bitmap = make_bitmap(20, 20);
    Painter painter(bitmap);
    {
        PainterStateSaver saver(painter);
        painter.translate(10, 5);
        painter.add_clip_rect({0, 0, 8, 8});
        EXPECT_EQ(painter.clip_rect(), (Rect{0, 0, 8, 8}));
        {
            PainterStateSaver inner(painter);
            painter.translate(2, 2);
            painter.add_clip_rect({-5, -5, 4, 40});
            EXPECT_EQ(painter.clip_rect(), (Rect{-2, -2, 1, 8}));
        }
        EXPECT_EQ(painter.clip_rect(), (Rect{0, 0, 8, 8}));
        painter.fill_rect({-100, -100, 300, 300}, black);
    }
    EXPECT_EQ(painter.clip_rect(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(ink_bounds(bitmap), (Rect{10, 5, 8, 8}));
}

TEST(Painter, DrawsABitmapAtNaturalSizeUnchanged) {
    Bitmap source = make_bitmap(3, 2, 0);
    source.set_pixel(0, 0, premultiply(argb(255, 1, 2, 3)));
    source.set_pixel(2, 1, premultiply(argb(100, 200, 50, 10)));
    Bitmap target = make_bitmap(5, 4, 0);
    Painter painter(target);
    painter.draw_bitmap(source, {1, 1, 3, 2});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.pixel(x + 1, y + 1), source.pixel(x, y));
    EXPECT_EQ(ink_bounds(target, 0), (Rect{1, 1, 3, 2}));
}

TEST(Painter, ShrinkingAFinePatternAveragesInsteadOfAliasing) {
    Bitmap source = make_bitmap(1920, 1080);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if ((x + y) % 2)
                source.set_pixel(x, y, black);
    Bitmap target = make_bitmap(106, 106, 0);
    Painter painter(target);
    painter.draw_bitmap(source, {0, 0, 106, 106});
    for (int y = 0; y < 106; ++y) {
        for (int x = 0; x < 106; ++x) {
            Argb color = target.argb_at(x, y);
            ASSERT_EQ(alpha_of(color), 255);
            ASSERT_NEAR(red_of(color), 128, 24) << x << "," << y;
        }
    }
}

TEST(Painter, OpacityScalesTheDrawnBitmap) {
    Bitmap source = make_bitmap(2, 2, black);
    Bitmap target = make_bitmap(2, 2, 0);
    Painter painter(target);
    painter.draw_bitmap(source, {0, 0, 2, 2}, 128);
    EXPECT_NEAR(int(target.pixel(1, 1) >> 24), 128, 1);
}

// A source whose nine regions each hold one colour shows exactly where every region lands.
class NineGridPixels : public ::testing::TestWithParam<Size> {};

constexpr Argb corner_color = argb(255, 255, 0, 0);
constexpr Argb edge_color = argb(255, 0, 255, 0);
constexpr Argb middle_color = argb(255, 0, 0, 255);

Bitmap regions_source() {
    Bitmap source = make_bitmap(12, 10, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            int outer = (x < 3 || x >= 9) + (y < 2 || y >= 7);
            Argb color = outer == 2 ? corner_color : outer == 1 ? edge_color : middle_color;
            source.set_pixel(x, y, premultiply(color));
        }
    }
    return source;
}

TEST_P(NineGridPixels, KeepsItsMarginsAtAnySize) {
    const Size size = GetParam();
    const Margins margins{3, 2, 3, 3};
    Bitmap target = make_bitmap(size.width + 4, size.height + 4, 0);
    Painter painter(target);
    painter.draw_nine_grid(regions_source(), {2, 2, size.width, size.height}, margins);

    auto shrunk = [](int length, int before, int after) {
        if (before + after <= length)
            return std::pair{before, after};
        int first = length * before / (before + after);
        return std::pair{first, length - first};
    };
    auto [left, right] = shrunk(size.width, margins.left, margins.right);
    auto [top, bottom] = shrunk(size.height, margins.top, margins.bottom);
    EXPECT_EQ(ink_bounds(target, 0), (Rect{2, 2, size.width, size.height}));
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            int outer =
                (x < left || x >= size.width - right) + (y < top || y >= size.height - bottom);
            Argb expected = outer == 2 ? corner_color : outer == 1 ? edge_color : middle_color;
            ASSERT_EQ(target.argb_at(x + 2, y + 2), expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NineGridPixels,
                         ::testing::Values(Size{12, 10}, Size{791, 544}, Size{24, 24}, Size{7, 6},
                                           Size{6, 5}, Size{4, 3}, Size{1, 1}, Size{200, 5}));

// Text tests draw black on white and look at where the ink falls.
Font test_font() {
    return Font{"", 12};
}

Rect text_ink(std::string_view text, const Rect& rect, TextLayout layout, Size canvas = {120, 80},
              const Font& font = test_font()) {
    Bitmap bitmap = make_bitmap(canvas.width, canvas.height);
    Painter painter(bitmap);
    painter.draw_text(rect, text, font, black, layout);
    return ink_bounds(bitmap);
}

TEST(PainterText, PlacesTextByTheNineAlignmentCodes) {
    const Rect box{10, 10, 100, 60};
    for (int alignment = 0; alignment < 9; ++alignment) {
        for (bool wrap : {false, true}) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << " wrap " << wrap);
            Rect ink = text_ink("Ab", box, {alignment, wrap});
            ASSERT_FALSE(ink.is_empty());
            int ink_centre_x = ink.x + ink.width / 2;
            int ink_centre_y = ink.y + ink.height / 2;
            switch (alignment / 3) {
            case 0:
                EXPECT_LE(ink.x - box.x, 2);
                break;
            case 1:
                EXPECT_NEAR(ink_centre_x, box.x + box.width / 2, 2);
                break;
            default:
                EXPECT_LE(box.right() - ink.right(), 2);
                break;
            }
            switch (alignment % 3) {
            case 0:
                EXPECT_LE(ink.y - box.y, 4);
                break;
            case 1:
                EXPECT_NEAR(ink_centre_y, box.y + box.height / 2, 3);
                break;
            default:
                EXPECT_LE(box.bottom() - ink.bottom(), 5);
                break;
            }
        }
    }
}

TEST(PainterText, WrapsOnlyWithTheWordWrapFlagAndClipsToTheRect) {
    const std::string long_text = "alpha beta gamma delta epsilon zeta eta theta";
    const Rect box{20, 10, 60, 60};
    Rect wrapped = text_ink(long_text, box, {0, true});
    Rect one_line = text_ink(long_text, box, {0, false});
    EXPECT_GE(wrapped.height, 3 * 12);
    EXPECT_LE(wrapped.right(), box.right());
    EXPECT_LE(one_line.height, 14);
    EXPECT_EQ(one_line.right(), box.right()) << "the single line is cut at the rect's edge";
    Rect overflowing = text_ink(long_text, {40, 30, 30, 8}, {4, false});
    EXPECT_GE(overflowing.x, 40);
    EXPECT_GE(overflowing.y, 30);
    EXPECT_LE(overflowing.right(), 70);
    EXPECT_LE(overflowing.bottom(), 38);
}

TEST(PainterText, DrawsAmpersandsAsTheyAre) {
    const Rect box{0, 0, 120, 30};
    Rect plain = text_ink("AB", box, {0, false});
    Rect with_prefix = text_ink("A&B", box, {0, false});
    Rect doubled = text_ink("&&", box, {0, false});
    Rect single = text_ink("&", box, {0, false});
    EXPECT_GT(with_prefix.width, plain.width + 4);
    EXPECT_GT(doubled.width, single.width + 4);
}

Bitmap text_bitmap(std::string_view text, const Font& font) {
    Bitmap bitmap = make_bitmap(80, 20);
    Painter painter(bitmap);
    painter.draw_text({0, 0, 80, 20}, text, font, black, {0, false});
    return bitmap;
}

TEST(PainterText, MatchesTheSongFaceToASongStyleFont) {
    const std::string chinese = "\xBA\xBA\xD7\xD6\xB9\xD8\xB1\xD5";   // 汉字关闭
    Bitmap song = text_bitmap(chinese, Font{"\xCB\xCE\xCC\xE5", 12}); // 宋体
    Bitmap uming = text_bitmap(chinese, Font{"AR PL UMing CN", 12});
    Bitmap sans = text_bitmap(chinese, Font{"WenQuanYi Zen Hei", 12});
    Bitmap interface_font = text_bitmap(chinese, default_gui_font());
    EXPECT_FALSE(ink_bounds(song).is_empty());
    EXPECT_TRUE(same_pixels(song, uming));
    EXPECT_FALSE(same_pixels(song, sans));
    EXPECT_TRUE(same_pixels(interface_font, sans));
    EXPECT_NEAR(ink_bounds(song).height, 12, 2);
}

TEST(PainterText, GivesTheSamePixelsForTheSameInput) {
    const std::string text = "\xB4\xF2\xBF\xAA Open"; // 打开
    EXPECT_TRUE(same_pixels(text_bitmap(text, Font{}), text_bitmap(text, Font{})));
}

TEST(PainterText, DrawsFromSeveralThreadsAtOnce) {
    const std::string text = "\xB9\xD8\xB1\xD5 close"; // 关闭
    Bitmap expected = text_bitmap(text, Font{});
    std::vector<Bitmap> results(4, make_bitmap(1, 1));
    {
        std::vector<std::jthread> threads;
        for (auto& result : results)
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i)
                    result = text_bitmap(text, Font{});
            });
    }
    for (const auto& result : results)
        EXPECT_TRUE(same_pixels(result, expected));
}

} // namespace
} // namespace gfx
