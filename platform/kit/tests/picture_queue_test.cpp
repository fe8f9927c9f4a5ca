/*
 * Tests the picture queue, which turns a list of file paths into 106 x 106 preview bitmaps on a
 * given number of threads and hands each one out by its index. Every handed-out picture must equal
 * what preparing that file alone gives, for any thread count. Queues destroyed with pictures not
 * yet taken must still finish. Prepared pictures are also checked as they are stored into a photo
 * group, which numbers the good ones and refuses the rest.
 */
#include "platform/files/testing/temporary_folder.h"
#include "platform/gfx/tests/fixtures.h"
#include "platform/kit/groupphoto_ex.h"
#include "platform/kit/picture_queue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kit {
namespace {

using gfx::fixtures::Bytes;

// The same 106 x 106 size as the list's picture element and the group used below.
constexpr gfx::Size preview_size{106, 106};
// Files above this many bytes give no picture; alone() applies the same rule.
constexpr std::size_t max_file_bytes = 200 * 1024;

// Picture files of every kind the queue meets: good ones, a missing one, one that is no
// picture, an empty one and one above the size limit.
class PictureQueueTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        // Twelve PNGs of growing size and twelve JPEGs alternating baseline and progressive give
        // 24 good files. The four bad cases follow them.
        for (int i = 0; i < 12; ++i) {
            add("png" + std::to_string(i),
                gfx::fixtures::make_png(gfx::fixtures::PngKind::rgba8, 30 + i, 20 + 2 * i));
            add("jpeg" + std::to_string(i),
                gfx::fixtures::make_jpeg(400 + 16 * i, 300, {.progressive = i % 2 == 1}));
        }
        // The missing file gets only a path, so after it m_files and m_names run one index behind
        // m_paths.
        m_paths.push_back(m_folder.windows_path("missing.jpg"));
        add("not a picture", Bytes{'n', 'o', 'p', 'e'});
        add("empty", Bytes{});
        Bytes large = gfx::fixtures::make_png(gfx::fixtures::PngKind::rgba8, 8, 8);
        // Resizing pads the valid PNG with zero bytes to one past the limit, so the size rule
        // alone rejects it.
        large.resize(max_file_bytes + 1); // a picture whose file runs on
        add("large", large);
    }
    void add(const std::string& name, const Bytes& bytes) {
        // Written in binary so the bytes on disk equal those kept in m_files.
        std::ofstream(m_folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        m_files.push_back(bytes);
        m_paths.push_back(m_folder.windows_path(name));
        m_names.push_back(name);
    }

    // What loading each file alone gives.
    std::optional<gfx::Bitmap> alone(std::size_t index) const {
        const Bytes& bytes = m_files[index];
        if (bytes.size() > max_file_bytes)
            return std::nullopt;
        return GroupphotoEx::prepare(bytes, preview_size);
    }

    files::testing::TemporaryFolder m_folder;
    std::vector<Bytes> m_files;
    std::vector<text::Text> m_paths;
    std::vector<std::string> m_names;
};

void expect_same(const std::optional<gfx::Bitmap>& actual,
                 const std::optional<gfx::Bitmap>& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected)
        return;
    ASSERT_EQ(actual->size(), expected->size());
    // The sizes are checked equal first; 106 * 106 is preview_size's pixel count.
    EXPECT_TRUE(std::equal(actual->data(), actual->data() + 106 * 106, expected->data()));
}

TEST_F(PictureQueueTest, HandsOutWhatEachFileGivesAloneInOrderWithAnyNumberOfThreads) {
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        PictureQueue queue(m_paths, preview_size, max_file_bytes, threads);
        // Counts into m_files, skipping the missing path, which has no bytes there.
        std::size_t file = 0;
        for (std::size_t i = 0; i < m_paths.size(); ++i) {
            SCOPED_TRACE(i);
            std::optional<gfx::Bitmap> picture = queue.take(i);
            bool missing = m_paths[i].ends_with("missing.jpg");
            if (missing) {
                EXPECT_FALSE(picture);
                continue;
            }
            expect_same(picture, alone(file));
            // The first 24 paths are the good files and must give a picture; the later ones need
            // only match alone().
            if (i < 24) {
                EXPECT_TRUE(picture) << m_names[file];
            }
            ++file;
        }
    }
}

TEST_F(PictureQueueTest, StopsWithPicturesNotYetTaken) {
    for (int threads : {1, 8}) {
        PictureQueue queue(m_paths, preview_size, max_file_bytes, threads);
        // Only the first picture is taken before the queue is destroyed; the untouched queue below
        // is never taken from at all.
        EXPECT_TRUE(queue.take(0));
    }
    PictureQueue untouched(m_paths, preview_size, max_file_bytes, 4);
}

TEST_F(PictureQueueTest, StoresPreparedPicturesAsLoadNumbersThem) {
    GroupphotoEx* cell = nullptr;
    exui_leichushihua_GroupphotoEx(cell);
    ASSERT_TRUE(exui_chuangjian_GroupphotoEx(cell, 106, 106));
    PictureQueue queue(m_paths, preview_size, max_file_bytes, 4);
    // Numbers run 1, then 2. The missing path, at index 24, and a 10 x 10 bitmap of the wrong size
    // both give -1 and add nothing, so the count is 2.
    EXPECT_EQ(store_prepared_picture(cell, queue.take(0)), 1);
    EXPECT_EQ(store_prepared_picture(cell, queue.take(24)), -1); // missing
    EXPECT_EQ(store_prepared_picture(cell, queue.take(1)), 2);
    EXPECT_EQ(store_prepared_picture(cell, gfx::Bitmap::create({10, 10})), -1); // another size
    EXPECT_EQ(cell->count(), 2);
    exui_leixiaohui_GroupphotoEx(cell);
}

} // namespace
} // namespace kit
