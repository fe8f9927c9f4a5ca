/*
 * Tests the PNG, JPEG and ICO decoders, format sniffing in decode_picture, the PNG encoder round
 * trip and stretch_bitmap, all against pictures built by the fixtures. pixel() results are
 * compared with premultiplied expectations and argb_at results with straight colours. Refusal
 * cases cover cut files, flipped bytes, oversized dimensions and huge declared chunks. They also
 * check that nothing is left held in the decode budget.
 */
#include "platform/gfx/decode_memory.h"
#include "platform/gfx/ico_decoder.h"
#include "platform/gfx/jpeg_decoder.h"
#include "platform/gfx/picture_decoder.h"
#include "platform/gfx/png_decoder.h"
#include "platform/gfx/png_encoder.h"
#include "platform/gfx/stretch.h"
#include "platform/gfx/tests/fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace gfx {
namespace {

using namespace fixtures;

// Premultiplication loses precision at low alpha; compare what survives it.
void expect_color_near(Argb actual, Argb expected, int tolerance, int x, int y) {
    // Alpha must match exactly; only the colour channels get slack.
    ASSERT_EQ(alpha_of(actual), alpha_of(expected)) << x << "," << y;
    // The slack grows as alpha falls: alpha 16 adds 255 / 16 = 15, alpha 255 adds 1, and alpha 0
    // adds 255, accepting any colour.
    int slack = tolerance + (alpha_of(expected) ? 255 / alpha_of(expected) : 255);
    ASSERT_NEAR(red_of(actual), red_of(expected), slack) << x << "," << y;
    ASSERT_NEAR(green_of(actual), green_of(expected), slack) << x << "," << y;
    ASSERT_NEAR(blue_of(actual), blue_of(expected), slack) << x << "," << y;
}

TEST(PngDecoder, ReadsEveryColourTypeAndDepth) {
    // Covers 8- and 16-bit depths, palette with transparency, 1-bit grey and interlacing.
    const PngKind kinds[] = {
        PngKind::rgba8,  PngKind::rgb8,          PngKind::gray8, PngKind::gray_alpha8,
        PngKind::rgba16, PngKind::palette8_trns, PngKind::gray1, PngKind::rgba8_interlaced};
    for (PngKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        // A width of 13 leaves the 1-bit rows ending partway through a byte.
        auto bitmap = decode_png(make_png(kind, 13, 9));
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->size(), (Size{13, 9}));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                EXPECT_EQ(bitmap->pixel(x, y), premultiply(expected_png_color(kind, x, y)));
                // Stops at the first wrong pixel instead of reporting all 117.
                ASSERT_FALSE(HasFailure());
            }
    }
}

TEST(PngDecoder, RefusesTruncatedCorruptAndOversizedFiles) {
    Bytes png = make_png(PngKind::rgba8, 40, 30);
    // Everything but the closing chunk holds the whole picture; any shorter cut must fail.
    for (std::size_t cut = 0; cut + 12 < png.size(); ++cut)
        ASSERT_FALSE(decode_png({png.data(), cut})) << cut;
    Bytes broken = png;
    broken[broken.size() / 2] ^= 0xFF; // a checksum no longer matches
    EXPECT_FALSE(decode_png(broken));
    // 16385 is one past the largest side accepted, on either axis.
    EXPECT_FALSE(decode_png(with_png_size(png, 16385, 1)));
    EXPECT_FALSE(decode_png(with_png_size(png, 1, 16385)));
    // 16384 x 4097 = 67,125,248 pixels, just over 64 Mi (67,108,864).
    EXPECT_FALSE(decode_png(with_png_size(png, 16384, 4097))); // over 64 megapixels
    // A zero side is refused as well.
    EXPECT_FALSE(decode_png(with_png_size(png, 0, 30)));
}

#ifdef _WIN32
long peak_resident_kilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    // The peak working set is given in bytes and converted to kilobytes.
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}
#else
long peak_resident_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size, in kilobytes on Linux.
    return usage.ru_maxrss;
}
#endif

// A 44-byte file whose text or table chunk declares 2 GiB - 1: refused without libpng ever
// holding the memory the chunk declares.
TEST(PngDecoder, RefusesAChunkThatDeclaresMoreThanTheBudgetWithoutAllocatingIt) {
    const char* types[] = {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "pCAL", "sCAL", "iCCP"};
    long peak_before = peak_resident_kilobytes();
    for (const char* type : types) {
        SCOPED_TRACE(type);
        // Copies the type into a NUL-terminated four-character name.
        char name[5] = {type[0], type[1], type[2], type[3], 0};
        Bytes png = png_with_declared_chunk(name, 0x7FFFFFFF);
        ASSERT_EQ(png.size(), 44u);
        EXPECT_FALSE(decode_png(png));
        // A refused chunk must leave nothing held in the decode budget.
        EXPECT_EQ(decode_bytes_in_flight(), 0u);
    }
    // The peak only ever rises, so this bounds the growth over all eight files to under 64 MiB,
    // far below the 2 GiB each declares.
    EXPECT_LT(peak_resident_kilobytes() - peak_before, 64 * 1024);
}

TEST(PngEncoder, WritesWhatTheDecoderReadsBack) {
    // Pixels are compared premultiplied and exactly, so encoding and decoding must return the same
    // values bit for bit.
    auto bitmap = Bitmap::create({7, 5});
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            bitmap->set_pixel(x, y, premultiply(pattern_color(x, y, true)));
    auto decoded = decode_png(encode_png(*bitmap));
    ASSERT_TRUE(decoded);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(decoded->pixel(x, y), bitmap->pixel(x, y));
}

TEST(JpegDecoder, DecodesBaselineProgressiveAndGrey) {
    const JpegOptions options[] = {{}, {.progressive = true}, {.gray = true}};
    for (const JpegOptions& option : options) {
        auto bitmap = decode_jpeg(make_jpeg(64, 48, option));
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->size(), (Size{64, 48}));
        // Samples every seventh row and fifth column.
        for (int y = 0; y < 48; y += 7) {
            for (int x = 0; x < 64; x += 5) {
                Argb expected = pattern_jpeg_color(x, y, 64, 48);
                if (option.gray)
                    expected =
                        argb(255, green_of(expected), green_of(expected), green_of(expected));
                // A tolerance of 10 absorbs the lossy compression.
                expect_color_near(bitmap->argb_at(x, y), expected, 10, x, y);
            }
        }
    }
}

TEST(JpegDecoder, ScalesInTheDctToTheSmallestSizeCoveringTheTarget) {
    struct Case {
        Size picture;
        Size target;
        Size decoded;
    };
    // The decoder picks the largest divisor whose result still covers the target on both axes. For
    // 1920 x 1080 to 300 x 300, 1/8 gives 240 columns and 1/4 gives 270 rows, both too few, so 1/2
    // is used. An empty target means no scaling.
    const Case cases[] = {
        {{1920, 1080}, {106, 106}, {240, 135}}, // 1/8
        {{1920, 1080}, {300, 300}, {960, 540}}, // 1/4 would give 270 rows
        {{100, 100}, {106, 106}, {100, 100}},   // smaller than the target: no scaling
        {{1920, 1080}, {}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        auto bitmap =
            decode_jpeg(make_jpeg(c.picture.width, c.picture.height, {.quality = 50}), c.target);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->size(), c.decoded);
    }
    // 1000 / 8 = 125 covers 125 x 125, but a width of 126 needs 1/4, giving 250.
    EXPECT_EQ(jpeg_scale_denominator({1000, 1000}, {125, 125}), 8);
    EXPECT_EQ(jpeg_scale_denominator({1000, 1000}, {126, 125}), 4);
}

TEST(JpegDecoder, RefusesTooManyScansOversizedAndCorruptFiles) {
    EXPECT_FALSE(decode_jpeg(make_jpeg(16, 16, {.many_scans = true})));
    Bytes jpeg = make_jpeg(32, 32);
    // The frame header's height and width follow its marker, length and precision.
    const std::uint8_t frame_marker[] = {0xFF, 0xC0};
    auto sof =
        std::search(jpeg.begin(), jpeg.end(), std::begin(frame_marker), std::end(frame_marker));
    ASSERT_NE(sof, jpeg.end());
    Bytes oversized = jpeg;
    // Skips the two-byte marker, two-byte length and one-byte precision to reach the height's high
    // byte.
    std::size_t at = std::size_t(sof - jpeg.begin()) + 5;
    oversized[at] = 0x40; // height 16384 + 32
    oversized[at + 1] = 0x20;
    EXPECT_FALSE(decode_jpeg(oversized));
    // An empty file, the first 100 bytes, and only the two-byte start-of-image marker are each
    // refused.
    EXPECT_FALSE(decode_jpeg({}));
    EXPECT_FALSE(decode_jpeg({jpeg.data(), 100}));
    Bytes no_image(jpeg.begin(), jpeg.begin() + 2);
    EXPECT_FALSE(decode_jpeg(no_image));
}

TEST(JpegDecoder, ShowsWhatWasReceivedOfAFileThatEndsEarlyAndTheRestGrey) {
    Bytes jpeg = make_jpeg(64, 64);
    // Keeps the first two thirds of the file.
    auto bitmap = decode_jpeg({jpeg.data(), jpeg.size() * 2 / 3});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->size(), (Size{64, 64}));
    expect_color_near(bitmap->argb_at(3, 3), pattern_jpeg_color(3, 3, 64, 64), 10, 3, 3);
    // The missing bottom rows come out as mid grey, 128, within 2.
    expect_color_near(bitmap->argb_at(60, 62), argb(255, 128, 128, 128), 2, 60, 62);
}

TEST(JpegDecoder, TurnsPrintPicturesIntoScreenColours) {
    // Plain CMYK, Adobe CMYK and Adobe YCCK must all convert back to the RGB pattern.
    for (JpegInk ink : {JpegInk::cmyk, JpegInk::cmyk_adobe, JpegInk::ycck_adobe}) {
        SCOPED_TRACE(int(ink));
        // High quality and a tolerance of 12 leave room for the colour conversion.
        auto bitmap = decode_jpeg(make_jpeg(64, 48, {.ink = ink, .quality = 95}));
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->size(), (Size{64, 48}));
        for (int y = 0; y < 48; y += 7)
            for (int x = 0; x < 64; x += 5)
                expect_color_near(bitmap->argb_at(x, y), pattern_jpeg_color(x, y, 64, 48), 12, x,
                                  y);
    }
}

IcoImage indexed_image(int bit_count, int size) {
    IcoImage image = ico_image(size, size, bit_count);
    // For example, bit_count 4 gives 16 palette entries whose red rises from 0 to 255 in steps of
    // 17, over fixed green 40 and blue 200.
    int colors = 1 << bit_count;
    for (int i = 0; i < colors; ++i)
        image.palette.push_back(argb(255, std::uint8_t(i * 255 / (colors - 1)), 40, 200));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Indices cycle through the whole palette; the mask is set on the diagonal only.
            image.values.push_back(std::uint32_t((x * 3 + y) % colors));
            image.mask.push_back(x == y);
        }
    return image;
}

TEST(IcoDecoder, ReadsPalettedEntriesWithTheirMasks) {
    for (int bit_count : {1, 4, 8}) {
        SCOPED_TRACE(bit_count);
        IcoImage image = indexed_image(bit_count, 32);
        auto bitmap = decode_ico(make_ico({image}));
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->size(), (Size{32, 32}));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Masked pixels must decode fully transparent (0); every other pixel takes its
                // palette colour.
                Argb expected = x == y ? 0 : image.palette[image.values[std::size_t(y * 32 + x)]];
                ASSERT_EQ(bitmap->argb_at(x, y), expected) << x << "," << y;
            }
    }
}

TEST(IcoDecoder, ReadsTrueColourEntriesWithAlphaOrMask) {
    IcoImage with_alpha = ico_image(5, 3, 32);
    IcoImage no_alpha = ico_image(5, 3, 32);
    IcoImage rgb = ico_image(5, 3, 24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            with_alpha.values.push_back(pattern_color(x, y, true));
            // Clearing the top byte leaves the 32-bit entry with all alpha zero, so its mask must
            // decide transparency instead.
            no_alpha.values.push_back(pattern_color(x, y, false) & 0xFFFFFF);
            rgb.values.push_back(pattern_color(x, y, false) & 0xFFFFFF);
            no_alpha.mask.push_back(x == 0);
            rgb.mask.push_back(y == 2);
        }
    with_alpha.mask.assign(15, true); // ignored: the alpha channel speaks
    auto a = decode_ico(make_ico({with_alpha}));
    auto b = decode_ico(make_ico({no_alpha}));
    auto c = decode_ico(make_ico({rgb}));
    ASSERT_TRUE(a && b && c);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(a->pixel(x, y), premultiply(pattern_color(x, y, true)));
            // The masked first column is transparent; every other pixel is the opaque pattern.
            EXPECT_EQ(b->argb_at(x, y), x == 0 ? 0 : pattern_color(x, y, false));
            // The 24-bit entry masks its last row.
            EXPECT_EQ(c->argb_at(x, y), y == 2 ? 0 : pattern_color(x, y, false));
        }
}

TEST(IcoDecoder, PicksTheLargestEntryIncludingPngEntries) {
    IcoImage small = indexed_image(8, 16);
    IcoImage large = ico_image(48, 48, 32);
    large.png = make_png(PngKind::rgba8, 48, 48);
    // The 48 x 48 PNG entry sits between smaller bitmap entries and must still be chosen.
    auto bitmap = decode_ico(make_ico({small, large, indexed_image(4, 32)}));
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->size(), (Size{48, 48}));
    EXPECT_EQ(bitmap->pixel(5, 6), premultiply(expected_png_color(PngKind::rgba8, 5, 6)));
}

TEST(IcoDecoder, RefusesTruncatedAndMalformedFiles) {
    Bytes ico = make_ico({indexed_image(8, 32)});
    // Every seventh length, from empty up to one byte short of the file.
    for (std::size_t cut = 0; cut < ico.size(); cut += 7)
        EXPECT_FALSE(decode_ico({ico.data(), cut})) << cut;
    Bytes wrong_type = ico;
    // Byte 2 is the header's type field; 2 means a cursor, not an icon.
    wrong_type[2] = 2;
    EXPECT_FALSE(decode_ico(wrong_type));
    Bytes bad_depth = ico;
    bad_depth[6 + 16 + 14] = 7; // the bitmap header's bit count
    EXPECT_FALSE(decode_ico(bad_depth));
    Bytes far_offset = ico;
    // 6 + 12 reaches the first directory entry's image offset; setting its top byte to 0x7F puts
    // the image far past the end of the file.
    far_offset[6 + 12 + 3] = 0x7F;
    EXPECT_FALSE(decode_ico(far_offset));
}

TEST(PictureDecoder, SniffsTheFormatAndRefusesEverythingElse) {
    EXPECT_TRUE(decode_picture(make_png(PngKind::rgb8, 3, 3)));
    EXPECT_TRUE(decode_picture(make_jpeg(8, 8)));
    EXPECT_TRUE(decode_picture(make_ico({indexed_image(8, 16)})));
    EXPECT_TRUE(decode_picture(make_gif(
        gif_layout({2, 2}, {0xFF000000, 0xFFFFFFFF}, {gif_frame({0, 0, 2, 2}, {0, 1, 1, 0})}))));
    // An empty file, a bitmap signature, plain text and zero bytes must all be refused.
    const Bytes others[] = {{}, {'B', 'M', 0, 0}, {'h', 'e', 'l', 'l', 'o'}, Bytes(100, 0)};
    for (const Bytes& bytes : others)
        EXPECT_FALSE(decode_picture(bytes));
}

Bytes interlaced_gif() {
    // Sixteen pixels of index 1 in one interlaced 4 x 4 frame.
    GifFrameLayout frame = gif_frame({0, 0, 4, 4}, Bytes(16, 1));
    frame.interlaced = true;
    return make_gif(gif_layout({4, 4}, {0xFF000000, 0xFFFFFFFF}, {frame}));
}

// Flipped bytes must never crash a decoder, whatever it makes of them.
TEST(PictureDecoder, SurvivesFlippedBytes) {
    const Bytes originals[] = {make_png(PngKind::palette8_trns, 20, 20),
                               make_png(PngKind::rgba8_interlaced, 20, 20),
                               make_jpeg(24, 24, {.progressive = true}),
                               make_ico({indexed_image(4, 16)}), interlaced_gif()};
    // A fixed seed flips the same bytes on every run.
    std::mt19937 random(7);
    for (const Bytes& original : originals) {
        for (int round = 0; round < 150; ++round) {
            Bytes bytes = original;
            for (int flips = 0; flips < 3; ++flips)
                bytes[random() % bytes.size()] ^= std::uint8_t(1u << (random() % 8));
            (void)decode_picture(bytes, {106, 106});
        }
    }
}

// A decode may take the memory of an earlier picture: nothing of that picture may show through.
TEST(PictureDecoder, WritesEveryPixelOfARecycledPicture) {
    const Bytes pictures[] = {
        make_png(PngKind::palette8_trns, 20, 20), make_png(PngKind::rgba8_interlaced, 20, 20),
        make_jpeg(24, 24, {.progressive = true}), make_jpeg(24, 24),
        make_ico({indexed_image(4, 16)}),         interlaced_gif()};
    for (const Bytes& bytes : pictures) {
        auto fresh = decode_picture(bytes);
        ASSERT_TRUE(fresh);
        std::optional<Bitmap> spare = Bitmap::create({40, 40});
        // A fill colour that would show wherever the decoder leaves a pixel unwritten.
        spare->fill(0x80402010);
        DecodeMemory memory;
        memory.recycle(spare);
        auto recycled = decode_picture(bytes, {}, memory);
        // recycle must hand the spare to this decode, emptying the optional.
        EXPECT_FALSE(spare) << "the spare was not taken";
        ASSERT_TRUE(recycled);
        ASSERT_EQ(recycled->size(), fresh->size());
        std::size_t pixels = std::size_t(fresh->width()) * fresh->height();
        // The recycled result must match a fresh decode byte for byte over all its pixels.
        EXPECT_TRUE(std::equal(fresh->data(), fresh->data() + pixels, recycled->data()));
    }
}

TEST(Stretch, GivesTheExactSizeWithoutKeepingTheAspect) {
    auto source = decode_png(make_png(PngKind::rgb8, 40, 10));
    ASSERT_TRUE(source);
    // 40 x 10 to 106 x 106 enlarges the two axes by different factors.
    auto stretched = stretch_bitmap(*source, {106, 106});
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->size(), (Size{106, 106}));
    // The source has no alpha, so even the far corner stays opaque.
    EXPECT_EQ(alpha_of(stretched->argb_at(105, 105)), 255);
    // A zero width is a size no bitmap may have, so no result is given.
    EXPECT_FALSE(stretch_bitmap(*source, {0, 106}));
}

// Columns (or rows) of steadily rising grey, stretched by whole factors: every result is an
// exact average or midpoint, so a tap out of place, at either end or in a long span, shows.
TEST(Stretch, AveragesWholeFactorsExactly) {
    struct Case {
        int from, to, step;
        std::vector<int> expected;
    };
    // 12 to 4 with step 20 averages 0, 20, 40 into 20. 40 to 4 averages ten values from 0 to 54
    // into 27. 7 to 1 averages 0 to 180 into 90. In 3 to 6, the second pixel's centre lies a
    // quarter of the way from source 0 to source 100, giving 25. The first pixel sees only source
    // 0, giving 0.
    const Case cases[] = {
        {12, 4, 20, {20, 80, 140, 200}},         // three source pixels each
        {40, 4, 6, {27, 87, 147, 207}},          // ten each, more taps than the common spans
        {7, 1, 30, {90}},                        // the whole source
        {3, 6, 100, {0, 25, 75, 125, 175, 200}}, // enlarged: midpoints between neighbours
    };
    for (const Case& c : cases) {
        for (bool across : {true, false}) {
            // Each case runs once along x and once along y, with 3 constant pixels on the other
            // axis.
            Size from = across ? Size{c.from, 3} : Size{3, c.from};
            Bitmap source = *Bitmap::create(from);
            for (int y = 0; y < from.height; ++y)
                for (int x = 0; x < from.width; ++x) {
                    auto grey = std::uint8_t((across ? x : y) * c.step);
                    source.set_pixel(x, y, premultiply(argb(255, grey, grey, grey)));
                }
            // The constant axis shrinks from 3 to 2, which leaves the grey unchanged.
            Size to = across ? Size{c.to, 2} : Size{2, c.to};
            auto stretched = stretch_bitmap(source, to);
            ASSERT_TRUE(stretched);
            for (int i = 0; i < c.to; ++i) {
                Argb pixel = across ? stretched->argb_at(i, 1) : stretched->argb_at(1, i);
                EXPECT_EQ(pixel, argb(255, std::uint8_t(c.expected[std::size_t(i)]),
                                      std::uint8_t(c.expected[std::size_t(i)]),
                                      std::uint8_t(c.expected[std::size_t(i)])))
                    << c.from << " to " << c.to << (across ? " across, " : " down, ") << i;
            }
        }
    }
}

} // namespace
} // namespace gfx
