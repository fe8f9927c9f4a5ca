/*
 * Tests CreateFileA, GetFileTime and CloseHandle against a temporary folder holding a one-byte
 * video.mp4 and an empty subfolder. One test compares the reported times with a fresh statx of the
 * same file, converted to ticks since 1601 in the same way. Others check that closing removes a
 * handle and that several threads can open, query and close through the shared handle table at
 * once.
 */
#include "platform/files/testing/temporary_folder.h"
#include "platform/win32/file_handles.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace win32 {
namespace {

namespace fs = std::filesystem;

std::uint64_t ticks(const FILETIME& t) {
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

class FileHandles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.empty());
        m_temporary.write_file("video.mp4", "x");
        fs::create_directory(m_folder / "folder");
    }

    std::string windows(const std::string& name) const { return m_temporary.windows_path(name); }
    HANDLE open(const std::string& path) const {
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }

    files::testing::TemporaryFolder m_temporary;
    // Declared after m_temporary, so the folder exists when this reference is bound.
    const fs::path& m_folder = m_temporary.path();
};

TEST_F(FileHandles, RefusesWhatCannotBeOpenedForReading) {
    for (const std::string& path :
         {windows("missing.mp4"), windows("folder"), std::string(), std::string("C:\\video.mp4")})
        EXPECT_EQ(open(path), INVALID_HANDLE_VALUE) << path;
    // A creation disposition other than OPEN_EXISTING is refused even for a file that exists.
    EXPECT_EQ(CreateFileA(windows("video.mp4").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, 2,
                          0, nullptr),
              INVALID_HANDLE_VALUE);
}

TEST_F(FileHandles, ReportsBirthTimeAsCreationTime) {
    HANDLE file = open(windows("video.mp4"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created, accessed, written;
    ASSERT_NE(GetFileTime(file, &created, &accessed, &written), 0);
    // Closed before the statx below: the times were captured at open, so closing does not change
    // them.
    EXPECT_NE(CloseHandle(file), 0);

    struct statx status {};
    ASSERT_EQ(
        statx(AT_FDCWD, (m_folder / "video.mp4").c_str(), 0, STATX_BTIME | STATX_MTIME, &status),
        0);
    auto expected = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime;
    // 11644473600 seconds separate 1601-01-01 from 1970-01-01; each second is 10,000,000 ticks of
    // 100 nanoseconds.
    std::uint64_t seconds = static_cast<std::uint64_t>(expected.tv_sec) + 11644473600u;
    EXPECT_EQ(ticks(created), seconds * 10'000'000 + expected.tv_nsec / 100);
    std::uint64_t mtime = static_cast<std::uint64_t>(status.stx_mtime.tv_sec) + 11644473600u;
    EXPECT_EQ(ticks(written) / 10'000'000, mtime);
    EXPECT_GT(ticks(accessed), 0u);
}

TEST_F(FileHandles, ClosedHandlesAreGone) {
    HANDLE file = open(windows("video.mp4"));
    ASSERT_NE(CloseHandle(file), 0);
    FILETIME created;
    EXPECT_EQ(GetFileTime(file, &created, nullptr, nullptr), 0);
    EXPECT_EQ(CloseHandle(file), 0);
    // The table hands out 4, 8, 12 and so on, never -1, so INVALID_HANDLE_VALUE is never open.
    EXPECT_EQ(CloseHandle(INVALID_HANDLE_VALUE), 0);
}

TEST_F(FileHandles, ThreadsShareTheTable) {
    std::vector<std::thread> threads;
    std::string path = windows("video.mp4");
    // Four threads of 200 rounds each make 800 handles, and every open, query and close must
    // succeed while the other threads run.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                HANDLE file = open(path);
                FILETIME created;
                EXPECT_NE(GetFileTime(file, &created, nullptr, nullptr), 0);
                EXPECT_NE(CloseHandle(file), 0);
            }
        });
    for (auto& thread : threads)
        thread.join();
}

} // namespace
} // namespace win32
