/*
 * Tests the image group through its exui_ functions. The group must be sized before it loads
 * anything, and only bytes that decode take a number. Every picture is stretched to the group's
 * size, and resizing or releasing the group leaves earlier handles unresolvable. A painter may
 * also read handles while another thread keeps loading.
 */
#include "platform/gfx/painter.h"
#include "platform/gfx/png_encoder.h"
#include "platform/gfx/tests/fixtures.h"
#include "platform/kit/groupphoto_ex.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace kit {
namespace {

using gfx::fixtures::Bytes;

// A picture whose left half is red and right half blue.
Bytes halves_png(gfx::Size size) {
    // A two-colour pattern, so a test can tell where stretching moved the split.
    auto bitmap = gfx::Bitmap::create(size);
    gfx::Painter painter(*bitmap);
    painter.fill_rect({0, 0, size.width / 2, size.height}, gfx::argb(255, 255, 0, 0));
    // width − width/2 covers the odd column of an odd width.
    painter.fill_rect({size.width / 2, 0, size.width - size.width / 2, size.height},
                      gfx::argb(255, 0, 0, 255));
    return gfx::encode_png(*bitmap);
}

class GroupphotoExTest : public ::testing::Test {
protected:
    void SetUp() override {
        // m_cell starts null and must be set by this call.
        ASSERT_TRUE(exui_leichushihua_GroupphotoEx(m_cell));
        ASSERT_NE(m_cell, nullptr);
    }
    void TearDown() override {
        // Skipped when a test has already released the group, which nulls m_cell.
        if (m_cell)
            exui_leixiaohui_GroupphotoEx(m_cell);
    }
    int load(const Bytes& bytes) { return exui_zairuweitucongzijieji_GroupphotoEx(m_cell, bytes); }

    GroupphotoEx* m_cell = nullptr;
};

TEST_F(GroupphotoExTest, RefusesToLoadBeforeItIsSized) {
    // Before sizing, loading gives -1 and number 1 has no handle; a zero width is refused and
    // leaves the group still unable to load.
    EXPECT_EQ(load(halves_png({8, 8})), -1);
    EXPECT_TRUE(exui_quweitujubing_GroupphotoEx(m_cell, 1).is_none());
    EXPECT_FALSE(exui_chuangjian_GroupphotoEx(m_cell, 0, 106));
    EXPECT_EQ(load(halves_png({8, 8})), -1);
}

TEST_F(GroupphotoExTest, NumbersOnlyThePicturesThatDecode) {
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(m_cell, 106, 106));
    const Bytes png = halves_png({40, 10});
    const Bytes jpeg = gfx::fixtures::make_jpeg(1920, 1080, {.quality = 60});
    // Empty bytes, text and a truncated PNG all give -1 and take no number, so the JPEG becomes 2.
    EXPECT_EQ(load({}), -1);
    EXPECT_EQ(load(png), 1);
    EXPECT_EQ(load(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}), -1);
    EXPECT_EQ(load(Bytes(png.begin(), png.begin() + long(png.size() / 2))), -1);
    EXPECT_EQ(load(jpeg), 2);
    EXPECT_EQ(m_cell->count(), 2);
    for (int number : {1, 2}) {
        const gfx::Bitmap* bitmap = exui_quweitujubing_GroupphotoEx(m_cell, number).resolve();
        ASSERT_NE(bitmap, nullptr);
        // Both the 40×10 PNG and the 1920×1080 JPEG come out at 106×106.
        EXPECT_EQ(bitmap->size(), (gfx::Size{106, 106}));
    }
    // Numbers outside 1..count give the value -1.
    for (int number : {-1, 0, 3})
        EXPECT_EQ(exui_quweitujubing_GroupphotoEx(m_cell, number).value(), -1);
}

TEST_F(GroupphotoExTest, StretchesEveryPictureToTheGroupSizeWithoutKeepingTheAspect) {
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(m_cell, 106, 106));
    ASSERT_EQ(load(halves_png({40, 10})), 1);
    const gfx::Bitmap* bitmap = exui_quweitujubing_GroupphotoEx(m_cell, 1).resolve();
    ASSERT_NE(bitmap, nullptr);
    // The 20 red columns of 40 stretch to about 53 of 106, so x 45 is still red and x 60 is blue;
    // the same colours at every tested row show that height is scaled on its own.
    for (int y : {0, 50, 105}) {
        EXPECT_EQ(bitmap->argb_at(0, y), gfx::argb(255, 255, 0, 0));
        EXPECT_EQ(bitmap->argb_at(45, y), gfx::argb(255, 255, 0, 0));
        EXPECT_EQ(bitmap->argb_at(60, y), gfx::argb(255, 0, 0, 255));
        EXPECT_EQ(bitmap->argb_at(105, y), gfx::argb(255, 0, 0, 255));
    }
}

TEST_F(GroupphotoExTest, ResizingOrReleasingDisposesTheBitmaps) {
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(m_cell, 106, 106));
    ASSERT_EQ(load(halves_png({8, 8})), 1);
    BitmapHandle first = exui_quweitujubing_GroupphotoEx(m_cell, 1);
    ASSERT_NE(first.resolve(), nullptr);
    // Resizing to 50×20 empties the group, and the old handle no longer resolves.
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(m_cell, 50, 20));
    EXPECT_EQ(m_cell->count(), 0);
    EXPECT_EQ(first.resolve(), nullptr);
    ASSERT_EQ(load(halves_png({8, 8})), 1);
    BitmapHandle second = exui_quweitujubing_GroupphotoEx(m_cell, 1);
    // The new handle differs from the first, though both are number 1.
    EXPECT_NE(second, first);
    EXPECT_EQ(second.resolve()->size(), (gfx::Size{50, 20}));
    // Releasing nulls the pointer; later calls with it give -1 or no handle.
    ASSERT_TRUE(exui_leixiaohui_GroupphotoEx(m_cell));
    EXPECT_EQ(m_cell, nullptr);
    EXPECT_EQ(second.resolve(), nullptr);
    EXPECT_EQ(load(halves_png({8, 8})), -1);
    EXPECT_TRUE(exui_quweitujubing_GroupphotoEx(m_cell, 1).is_none());
}

TEST_F(GroupphotoExTest, InsertsAtAGivenPosition) {
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(m_cell, 4, 4));
    ASSERT_EQ(load(halves_png({8, 8})), 1);
    BitmapHandle appended = exui_quweitujubing_GroupphotoEx(m_cell, 1);
    // Loading at 1 returns 1 and moves the earlier picture to 2; position 4, past the end of two
    // pictures, and position 0 are refused with -1.
    EXPECT_EQ(exui_zairuweitucongzijieji_GroupphotoEx(m_cell, halves_png({8, 8}), 1), 1);
    EXPECT_EQ(exui_quweitujubing_GroupphotoEx(m_cell, 2), appended);
    EXPECT_EQ(exui_zairuweitucongzijieji_GroupphotoEx(m_cell, halves_png({8, 8}), 4), -1);
    EXPECT_EQ(exui_zairuweitucongzijieji_GroupphotoEx(m_cell, halves_png({8, 8}), 0), -1);
}

TEST(BitmapHandle, ResolvesOnlyValuesAGroupGaveOut) {
    // A default handle has value -1, and a value no group gave out resolves to nothing.
    EXPECT_EQ(BitmapHandle().value(), -1);
    EXPECT_EQ(BitmapHandle::from_value(-1).resolve(), nullptr);
    EXPECT_EQ(BitmapHandle::from_value(123456789).resolve(), nullptr);
}

TEST_F(GroupphotoExTest, PaintsStoredBitmapsWhileAWorkerFillsTheGroup) {
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(m_cell, 106, 106));
    const Bytes png = halves_png({64, 64});
    constexpr int pictures = 40;
    std::atomic<bool> done = false;
    // Loads run concurrently with the painting loop below; each load must get the next number.
    std::jthread worker([&] {
        for (int i = 0; i < pictures; ++i)
            EXPECT_EQ(load(png), i + 1);
        done = true;
    });
    auto target = gfx::Bitmap::create({106, 106});
    gfx::Painter painter(*target);
    while (!done) {
        // count() is read again on every pass, so pictures are painted as they appear, and a
        // handle that does not resolve is skipped.
        for (int number = 1; number <= m_cell->count(); ++number)
            if (const gfx::Bitmap* bitmap =
                    exui_quweitujubing_GroupphotoEx(m_cell, number).resolve())
                painter.draw_bitmap(*bitmap, {0, 0, 106, 106});
    }
    // Joined before the count check, so all 40 loads have finished.
    worker.join();
    EXPECT_EQ(m_cell->count(), pictures);
}

} // namespace
} // namespace kit
