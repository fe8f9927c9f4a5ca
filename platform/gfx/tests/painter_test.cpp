/*
 * Tests Painter drawing into a Bitmap: solid and translucent fills, outlines, nested clips and
 * translations, scaled and clipped bitmap draws, nine-grid stretching, and text placement,
 * wrapping, clipping and fonts. Most checks do one of three things: read exact pixels, find the
 * bounding box of the ink with ink_bounds, or draw the same input twice under different conditions
 * and require identical pixels with same_pixels. Bitmap::pixel gives the stored premultiplied
 * value, so expectations on it go through premultiply, while argb_at gives a colour to compare
 * with argb values.
 */
#include "platform/gfx/painter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace gfx {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t black = 0xFF000000;

// Every test bitmap starts filled, by default with opaque white. A failed creation is recorded as
// a test failure.
Bitmap make_bitmap(int width, int height, std::uint32_t fill = white) {
    auto bitmap = Bitmap::create({width, height});
    EXPECT_TRUE(bitmap);
    bitmap->fill(fill);
    return std::move(*bitmap);
}

// The smallest rectangle holding every pixel that differs from `background`.
Rect ink_bounds(const Bitmap& bitmap, std::uint32_t background = white) {
    // The bounds start inverted, so the first ink pixel sets all four and a bitmap without ink
    // leaves right at -1. A single ink pixel at (2, 3) gives {2, 3, 1, 1}.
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
    // The expected value reads the colorref's low byte as red: 0x00FF8800 gives red 0, green 0x88
    // and blue 0xFF, drawn opaque.
    painter.fill_rect_colorref({1, 0, 1, 3}, 0x00FF8800);
    painter.fill_rect_colorref({2, 0, 1, 3}, button_face_colorref);
    painter.fill_rect({3, 0, 1, 3}, argb(128, 255, 0, 0));
    EXPECT_EQ(bitmap.argb_at(0, 1), argb(255, 10, 20, 30));
    EXPECT_EQ(bitmap.argb_at(1, 1), argb(255, 0, 0x88, 0xFF));
    EXPECT_EQ(bitmap.argb_at(2, 1), button_face_argb);
    // On a transparent black pixel, a translucent fill leaves exactly its premultiplied colour.
    EXPECT_EQ(bitmap.pixel(3, 1), premultiply(argb(128, 255, 0, 0)));
}

TEST(Painter, OutlineLaysATranslucentColourOnceOnEveryEdgePixel) {
    Bitmap bitmap = make_bitmap(6, 5, 0);
    Painter painter(bitmap);
    // Rect {1, 1, 4, 3} covers columns 1 to 4 and rows 1 to 3. Its four corner pixels belong to
    // two edges each, and a second layer there would make them differ from `edge`.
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
            // The inner clip starts as the outer one moved by (-2, -2), giving {-2, -2, 8, 8}.
            // Intersecting with {-5, -5, 4, 40} keeps x from -2 to -1 and y from -2 to 6.
            EXPECT_EQ(painter.clip_rect(), (Rect{-2, -2, 1, 8}));
        }
        EXPECT_EQ(painter.clip_rect(), (Rect{0, 0, 8, 8}));
        // Clipped to the outer rect and shifted by the translation, the huge fill lands at device
        // {10, 5, 8, 8}.
        painter.fill_rect({-100, -100, 300, 300}, black);
    }
    // Leaving the outer saver restores the full-bitmap clip and no translation.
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
    // Only source pixels (0, 0) and (2, 1) carry ink, landing at target (1, 1) and (3, 2). So the
    // bounds equal the dest rect exactly and nothing spilled around it.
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
    // Each target pixel covers about 18 by 10 source pixels of the checkerboard, so an average is
    // close to half black. Picking single source pixels would give pure black or white instead.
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
    // An opaque black source at opacity 128 leaves an alpha of 128, give or take one for rounding.
    EXPECT_NEAR(int(target.pixel(1, 1) >> 24), 128, 1);
}

TEST(Painter, TranslucentFillsBlendByTheRoundedSourceOverFormula) {
    struct Case {
        Argb under;
        Argb color;
    };
    const Case cases[] = {
        {argb(255, 255, 255, 255), argb(128, 255, 0, 0)},
        {argb(255, 10, 200, 30), argb(1, 255, 255, 255)},
        {argb(255, 0, 0, 0), argb(254, 17, 99, 250)},
        {argb(100, 40, 80, 120), argb(77, 200, 10, 60)},
        {argb(0, 0, 0, 0), argb(150, 128, 128, 128)},
    };
    for (const Case& c : cases) {
        Bitmap bitmap = make_bitmap(1, 1, premultiply(c.under));
        Painter painter(bitmap);
        painter.fill_rect({0, 0, 1, 1}, c.color);
        std::uint32_t source = premultiply(c.color);
        std::uint32_t dest = premultiply(c.under);
        // Expected channel = premultiplied source + round(dest × (255 − source alpha) / 255), for
        // all four channels including alpha. For white under argb(128, 255, 0, 0): red is 128 +
        // 127 = 255, green is 0 + 127 = 127, and alpha is 128 + 127 = 255.
        double rest = (255 - (source >> 24)) / 255.0;
        for (int shift : {0, 8, 16, 24}) {
            auto channel = [shift](std::uint32_t pixel) { return int(pixel >> shift & 0xFF); };
            int expected = channel(source) + int(std::lround(channel(dest) * rest));
            EXPECT_EQ(channel(bitmap.pixel(0, 0)), expected)
                << std::hex << c.under << " under " << c.color << " channel " << shift;
        }
    }
}

// A picture whose every pixel differs, so a misplaced filter tap shows.
Bitmap noise_source(int width, int height) {
    Bitmap source = make_bitmap(width, height, 0);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A linear congruential step per pixel. Alpha is forced odd so it is never zero, since
            // zero would premultiply the colour away. The last channel is the column.
            state = state * 1103515245 + 12345;
            source.set_pixel(
                x, y,
                premultiply(argb(std::uint8_t(state >> 24) | 1, std::uint8_t(state >> 16),
                                 std::uint8_t(state >> 8), std::uint8_t(x))));
        }
    }
    return source;
}

TEST(Painter, AClippedStretchDrawsWhatTheWholeStretchHasThere) {
    struct Case {
        Size source;
        Rect dest;
        Rect clip;
    };
    const Case cases[] = {
        {{7, 5}, {3, 2, 61, 47}, {20, 9, 13, 30}},    // enlarged
        {{90, 70}, {-5, 4, 41, 33}, {0, 10, 9, 40}},  // shrunk, partly off the target
        {{9, 40}, {10, 10, 50, 11}, {31, 0, 50, 19}}, // enlarged across, shrunk down
        {{16, 16}, {8, 8, 16, 16}, {12, 0, 3, 64}},   // natural size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dest " << c.dest.width << "x" << c.dest.height);
        Bitmap source = noise_source(c.source.width, c.source.height);
        Bitmap whole = make_bitmap(64, 64, 0);
        // The reference draws the same stretch with no clip, and opacity 200 exercises the opacity
        // path as well.
        Painter(whole).draw_bitmap(source, c.dest, 200);
        Bitmap clipped = make_bitmap(64, 64, 0);
        Painter painter(clipped);
        painter.add_clip_rect(c.clip);
        painter.draw_bitmap(source, c.dest, 200);
        // The clipped draw must ink exactly what the clip, the dest and the target have in common,
        // and match the reference pixel for pixel there. This shows that filter taps depend on the
        // destination position and not on the clip.
        Rect shown = c.clip.intersected(c.dest).intersected({0, 0, 64, 64});
        EXPECT_EQ(ink_bounds(clipped, 0), shown);
        for (int y = shown.y; y < shown.bottom(); ++y)
            for (int x = shown.x; x < shown.right(); ++x)
                ASSERT_EQ(clipped.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
    }
}

TEST(Painter, EnlargingInterpolatesBetweenPixelsAndRepeatsTheEdges) {
    Bitmap source = make_bitmap(2, 1, black);
    source.set_pixel(1, 0, white);
    Bitmap target = make_bitmap(8, 1, 0);
    // A 2-pixel black and white row is enlarged four times. The two outer pixels at each end keep
    // the edge colour, the four between rise strictly, and pixels 3 and 4 mirror each other about
    // mid-grey.
    Painter(target).draw_bitmap(source, {0, 0, 8, 1});
    EXPECT_EQ(target.pixel(0, 0), black);
    EXPECT_EQ(target.pixel(1, 0), black);
    EXPECT_EQ(target.pixel(6, 0), white);
    EXPECT_EQ(target.pixel(7, 0), white);
    for (int x = 2; x < 6; ++x)
        EXPECT_GT(red_of(target.argb_at(x, 0)), red_of(target.argb_at(x - 1, 0))) << x;
    EXPECT_NEAR(red_of(target.argb_at(3, 0)) + red_of(target.argb_at(4, 0)), 255, 1);
}

// The drawing is our own integer code, so every system and compiler must give these very
// pixels; a change of the filter or the blending shows here and in every screenshot.
TEST(Painter, DrawsTheSamePixelsOnEverySystem) {
    Bitmap target = make_bitmap(97, 61, premultiply(argb(255, 240, 240, 240)));
    Painter painter(target);
    painter.fill_rect({3, 3, 50, 20}, argb(179, 18, 184, 254));
    painter.draw_rect_outline({0, 0, 97, 61}, argb(150, 128, 128, 128));
    painter.draw_nine_grid(noise_source(45, 25), {5, 7, 83, 41}, {5, 5, 5, 5}, 230);
    painter.draw_bitmap(noise_source(300, 200), {40, 20, 50, 37});
    // Each pixel is folded in with xor then multiply, row by row, so a change to any pixel changes
    // the hash. A deliberate change to the drawing needs a new expected value.
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            hash ^= target.pixel(x, y);
            hash *= 1099511628211ull;
        }
    }
    EXPECT_EQ(hash, 1812255899455322520ull);
}

// A source whose nine regions each hold one colour shows exactly where every region lands.
class NineGridPixels : public ::testing::TestWithParam<Size> {};

constexpr Argb corner_color = argb(255, 255, 0, 0);
constexpr Argb edge_color = argb(255, 0, 255, 0);
constexpr Argb middle_color = argb(255, 0, 0, 255);

// A 12×10 source matching margins {3, 2, 3, 3}: columns 0–2 and 9–11 and rows 0–1 and 7–9 are
// margins. `outer` counts how many axes fall in a margin, so (0, 0) is a corner, (0, 5) an edge
// and (5, 5) the middle.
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
    // The target is 4 pixels larger and the grid is drawn at (2, 2), so any ink outside the dest
    // rect would widen ink_bounds.
    Bitmap target = make_bitmap(size.width + 4, size.height + 4, 0);
    Painter painter(target);
    painter.draw_nine_grid(regions_source(), {2, 2, size.width, size.height}, margins);

    // Margins that fit keep their size, while margins too big for the length share it in
    // proportion. Width 4 with margins 3 and 3 gives 4·3/6 = 2, so 2 and 2. Height 3 with margins
    // 2 and 3 gives 3·2/5 = 1, so 1 and 2. A 1×1 target gives 0 and 1 both ways, so its only pixel
    // is the bottom-right corner.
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
            // An exact match requires each region's colour to reach its pixels unmixed with a
            // neighbouring region's colour.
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
    // Black text on an opaque white canvas, so ink_bounds with its white default finds every
    // touched pixel.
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
            // The alignment code splits in two: alignment / 3 picks left, centre or right, and
            // alignment % 3 picks top, middle or bottom. For example, code 5 is centred and at the
            // bottom. The tolerances leave room for the space around the glyphs.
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
    // In a 60-pixel box the text needs at least three lines of a 12-pixel font, and the wrapped
    // lines stay within the box.
    EXPECT_GE(wrapped.height, 3 * 12);
    EXPECT_LE(wrapped.right(), box.right());
    EXPECT_LE(one_line.height, 14);
    EXPECT_EQ(one_line.right(), box.right()) << "the single line is cut at the rect's edge";
    // Code 4 is centred both ways. Text wider and taller than the 30×8 box still leaves ink only
    // inside it.
    Rect overflowing = text_ink(long_text, {40, 30, 30, 8}, {4, false});
    EXPECT_GE(overflowing.x, 40);
    EXPECT_GE(overflowing.y, 30);
    EXPECT_LE(overflowing.right(), 70);
    EXPECT_LE(overflowing.bottom(), 38);
}

// Words and Chinese, `characters` long.
std::string title_of(int characters) {
    const std::string words = "Workshop \xB6\xAF\xCC\xAC "; // 动态: 12 characters
    std::string title;
    // Whole 12-character blocks are added until the count is reached, rounding up: title_of(36) is
    // 3 blocks and title_of(100000) is 8334.
    for (int count = 0; count < characters; count += 12)
        title += words;
    return title;
}

Bitmap drawn_text(std::string_view text, const Rect& box, TextLayout layout, const Rect& clip) {
    Bitmap bitmap = make_bitmap(120, 100);
    Painter painter(bitmap);
    painter.add_clip_rect(clip);
    painter.draw_text(box, text, Font{}, black, layout);
    return bitmap;
}

TEST(PainterText, ALongTextShowsWhatItsBeginningShows) {
    struct Case {
        Rect box;
        TextLayout layout;
        int visible_characters; // enough to overflow the box
    };
    const Case cases[] = {
        {{20, 10, 80, 80}, {4, true}, 120},
        {{20, 10, 80, 80}, {8, true}, 120},
        {{10, 40, 100, 16}, {4, false}, 36},
        {{10, 40, 100, 16}, {5, false}, 36},
    };
    const std::string long_title = title_of(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.layout.alignment);
        const Rect everything{0, 0, 120, 100};
        // Only the beginning of an overflowing text may decide the picture. The full title and a
        // prefix just long enough to overflow must give identical pixels, including for codes 8
        // (right, bottom) and 5 (centre, bottom).
        Bitmap whole = drawn_text(long_title, c.box, c.layout, everything);
        Bitmap beginning = drawn_text(title_of(c.visible_characters), c.box, c.layout, everything);
        EXPECT_TRUE(same_pixels(whole, beginning));
        Rect ink = ink_bounds(whole);
        if (c.layout.word_wrap)
            EXPECT_LE(ink.y - c.box.y, 4) << "a text taller than its box starts at the top";
        else
            EXPECT_LE(ink.x - c.box.x, 2) << "a line wider than its box starts at the left";
    }
}

TEST(PainterText, TextClippedToAPartOfItsBoxStaysWhereItWas) {
    const std::string text = title_of(60);
    const Rect box{10, 10, 90, 80};
    Bitmap whole = drawn_text(text, box, {4, true}, {0, 0, 120, 100});
    for (const Rect& clip : {Rect{30, 25, 40, 30}, Rect{0, 50, 120, 7}, Rect{95, 0, 25, 100}}) {
        Bitmap part = drawn_text(text, box, {4, true}, clip);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(part.pixel(x, y), clip.contains({x, y}) ? whole.pixel(x, y) : white)
                    << x << "," << y;
    }
}

TEST(PainterText, LaysTheSameTextOutAgainForAnotherBoxOrFont) {
    const std::string text = "alpha beta gamma delta";
    const Rect wide{0, 0, 200, 60};
    const Rect narrow{0, 0, 50, 60};
    int one_line = text_ink(text, wide, {0, true}, {200, 60}).height;
    EXPECT_LE(one_line, 14);
    // The narrow box forces the same text onto at least two lines.
    EXPECT_GE(text_ink(text, narrow, {0, true}, {200, 60}).height, 2 * one_line);
    // Drawing into the wide box again must give one line again, so a layout made for the narrow
    // box is not reused.
    EXPECT_EQ(text_ink(text, wide, {0, true}, {200, 60}).height, one_line);
    // A 24-pixel font makes a single line about twice as tall.
    EXPECT_GE(text_ink(text, wide, {0, true}, {200, 60}, Font{"", 24}).height, 2 * one_line - 4);
}

TEST(PainterText, DrawsAmpersandsAsTheyAre) {
    const Rect box{0, 0, 120, 30};
    Rect plain = text_ink("AB", box, {0, false});
    Rect with_prefix = text_ink("A&B", box, {0, false});
    Rect doubled = text_ink("&&", box, {0, false});
    Rect single = text_ink("&", box, {0, false});
    // Each ampersand is drawn as a glyph of its own, widening the ink, rather than being taken as
    // a marker.
    EXPECT_GT(with_prefix.width, plain.width + 4);
    EXPECT_GT(doubled.width, single.width + 4);
}

Bitmap text_bitmap(std::string_view text, const Font& font) {
    Bitmap bitmap = make_bitmap(80, 20);
    Painter painter(bitmap);
    painter.draw_text({0, 0, 80, 20}, text, font, black, {0, false});
    return bitmap;
}

const std::string chinese = "\xBA\xBA\xD7\xD6\xB9\xD8\xB1\xD5"; // 汉字关闭

TEST(PainterText, MatchesTheSongFaceToASongStyleFont) {
    Bitmap song = text_bitmap(chinese, Font{"\xCB\xCE\xCC\xE5", 12}); // 宋体
    Bitmap uming = text_bitmap(chinese, Font{"AR PL UMing CN", 12});
    Bitmap sans = text_bitmap(chinese, Font{"WenQuanYi Zen Hei", 12});
    // The first two face names must give identical pixels and the third a different drawing. The
    // ink must be present and about 12 pixels tall.
    EXPECT_FALSE(ink_bounds(song).is_empty());
    EXPECT_TRUE(same_pixels(song, uming));
    EXPECT_FALSE(same_pixels(song, sans));
    EXPECT_NEAR(ink_bounds(song).height, 12, 2);
}

TEST(PainterText, DrawsChineseInTheInterfaceFont) {
    Bitmap interface_font = text_bitmap(chinese, default_gui_font());
    EXPECT_NEAR(ink_bounds(interface_font).height, 12, 2);
#if !defined(_WIN32)
    // Here the interface font is a CJK sans face; Windows has a default GUI font of its own.
    EXPECT_TRUE(same_pixels(interface_font, text_bitmap(chinese, Font{"WenQuanYi Zen Hei", 12})));
#endif
}

TEST(PainterText, GivesTheSamePixelsForTheSameInput) {
    const std::string text = "\xB4\xF2\xBF\xAA Open"; // 打开
    EXPECT_TRUE(same_pixels(text_bitmap(text, Font{}), text_bitmap(text, Font{})));
}

TEST(PainterText, DrawsFromSeveralThreadsAtOnce) {
    const std::string text = "\xB9\xD8\xB1\xD5 close"; // 关闭
    Bitmap expected = text_bitmap(text, Font{});
    // Four slots, each written only by its own thread, with twenty draws apiece.
    std::vector<Bitmap> results(4, make_bitmap(1, 1));
    {
        std::vector<std::jthread> threads;
        for (auto& result : results)
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i)
                    result = text_bitmap(text, Font{});
            });
    }
    // The jthreads join when the inner block ends, so every result is final before it is compared.
    for (const auto& result : results)
        EXPECT_TRUE(same_pixels(result, expected));
}

} // namespace
} // namespace gfx
