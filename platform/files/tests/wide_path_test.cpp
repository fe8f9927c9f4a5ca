/*
 * Tests the file functions on Windows through a folder with a Chinese name. The folder is made
 * with wide standard library paths, and the tests check that the program's code page 936 paths
 * reach the same files. They also check wide_path and cp936_path directly.
 */
#include "platform/files/file_io.h"
#include "platform/files/run_directory.h"
#include "platform/files/wide_path.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace files {
namespace {

namespace fs = std::filesystem;

// 路径 and 视频 in code page 936.
constexpr std::string_view path_word = "\xC2\xB7\xBE\xB6";
constexpr std::string_view video_word = "\xCA\xD3\xC6\xB5";

// A fresh folder with a Chinese name, holding a folder with a Chinese name.
class ChineseFolder : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random number keeps runs apart, and create_directories returning false for a folder
        // that already exists fails the test.
        m_folder = fs::temp_directory_path() / (L"korvane-路径-" + std::to_wstring(random()));
        ASSERT_TRUE(fs::create_directories(m_folder / L"视频"));
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The program's code page 936 path of the inner folder.
    text::Text inner() const {
        // The outer folder is converted from the name the system gives, and the inner name is
        // joined already in code page 936.
        return cp936_path(m_folder.wstring()) + "\\" + text::Text(video_word);
    }

    fs::path m_folder;
};

TEST_F(ChineseFolder, WritesAndReadsAChineseNamedFile) {
    text::Text file = inner() + "\\lumora" + text::Text(path_word) + ".txt";
    // Holds a zero byte followed by more bytes, so read_text_file must stop after "Z:".
    const std::uint8_t content[] = {'Z', ':', 0, '\\', 0xD6, 0xD0};
    ASSERT_TRUE(write_file(file, content));
    EXPECT_TRUE(file_exists(file));
    EXPECT_EQ(read_file(file), text::ByteSet(std::begin(content), std::end(content)));
    EXPECT_EQ(read_text_file(file), "Z:");
    // The system sees the same name, spelled in UTF-16.
    std::ifstream written(m_folder / L"视频" / L"lumora路径.txt", std::ios::binary);
    // Reads the file back whole, as raw bytes, through its wide name.
    std::string bytes{std::istreambuf_iterator<char>(written), {}};
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(content), sizeof content));
}

// NUL and CONIN$ are Windows device names that open but are no regular files, so like the folder,
// a missing name and the empty path they must read as nothing.
TEST_F(ChineseFolder, ReadsNothingFromWhatIsNoRegularFile) {
    for (const text::Text& path :
         {inner(), inner() + "\\missing", text::Text("NUL"), text::Text("CONIN$"), text::Text()})
        EXPECT_TRUE(read_file(path).empty() && read_text_file(path).empty()) << path;
    EXPECT_TRUE(file_exists(inner()));
    EXPECT_FALSE(file_exists(inner() + "\\missing"));
    // A write into a missing folder fails rather than making the folder.
    EXPECT_FALSE(write_file(inner() + "\\missing\\x", {}));
}

TEST_F(ChineseFolder, RunDirectoryCanBeReplacedAndEntered) {
    fs::path before = fs::current_path();
    // inner() is a code page 936 path, so entering it has to go through the wide conversion.
    set_run_directory(inner());
    std::ofstream(m_folder / L"视频" / L"relative.txt") << "x";
    ASSERT_TRUE(enter_run_directory());
    EXPECT_EQ(read_file("relative.txt").size(), 1u);
    // Only the current directory is put back; the replaced program folder stays set.
    fs::current_path(before);
}

TEST(WidePath, ConvertsCodePage936BothWays) {
    // Paths keep their drive letter and separators; only the code page 936 bytes change.
    EXPECT_EQ(wide_path("C:\\a\xD6\xD0"), std::wstring(L"C:\\a\u4E2D"));
    EXPECT_EQ(wide_path(""), std::nullopt);
    EXPECT_EQ(cp936_path(L"D:\\\u4E2D\u0E01"), "D:\\\xD6\xD0?");
}

} // namespace
} // namespace files
