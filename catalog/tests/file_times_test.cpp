/*
 * Checks get_file_times on real files in a temporary folder. A path that cannot be opened as a
 * file returns 0 and leaves every output as it was. A readable file gives nonzero and local texts
 * to the second. The expected texts are worked out from statx and the zone's current offset.
 */
#include "catalog/file_times.h"
#include "temporary_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace catalog {
namespace {

using FileTimes = TemporaryFolder;

// Local times use the zone's current offset, as on Windows.
long current_offset() {
    time_t now = time(nullptr);
    tm local{};
    // tm_gmtoff is seconds east of UTC, so a zone eight hours ahead gives 28800.
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// "yyyy-MM-dd HH:mm:ss" of a moment in local time.
text::Text local_text(time_t seconds) {
    time_t shifted = seconds + current_offset();
    tm local{};
    // Shifting by hand and then formatting as UTC applies today's offset to every moment, where
    // localtime_r would use the offset in force at that moment.
    gmtime_r(&shifted, &local);
    char buffer[32];
    strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

time_t birth_time(const std::filesystem::path& path) {
    struct statx status {};
    statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status);
    // Where the file system reports no birth time, the last write time is used instead.
    return (status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : status.stx_mtime.tv_sec;
}

TEST_F(FileTimes, LeaveOutputsAloneWhenTheFileCannotBeOpened) {
    make_file("folder.mp4");
    std::filesystem::remove(native("folder.mp4"));
    // A folder now exists under the file's name, and it cannot be opened as a file.
    std::filesystem::create_directory(native("folder.mp4"));
    for (const text::Text& path : {windows("missing.mp4"), text::Text(), windows("folder.mp4")}) {
        text::Text creation = "before", write = "w", access = "a";
        EXPECT_EQ(get_file_times(path, &creation, &write, &access), 0) << path;
        EXPECT_EQ(creation, "before");
        EXPECT_EQ(write, "w");
        EXPECT_EQ(access, "a");
    }
}

TEST_F(FileTimes, GiveLocalTimesToTheSecond) {
    make_file("video.mp4", "x");
    // Last write and last access at a local midnight: only the last-access text loses "00:00:00".
    time_t local_now = time(nullptr) + current_offset();
    // Example: now 100000 and offset 3600 give local 103600, which is 17200 seconds past local
    // midnight, so midnight is local 86400, or 82800 in UTC seconds.
    time_t midnight_seconds = local_now - local_now % 86400 - current_offset();
    // utimensat takes the last access first, then the last write; nanoseconds just short of a
    // whole second check that times are cut, not rounded.
    timespec times[2] = {{midnight_seconds, 400'000'000}, {midnight_seconds, 999'999'999}};
    ASSERT_EQ(utimensat(AT_FDCWD, native("video.mp4").c_str(), times, 0), 0);

    // Starting far longer than any result checks that the output is replaced whole, with no tail
    // left over.
    text::Text creation = "a much longer text than any time will be", write, access;
    EXPECT_NE(get_file_times(windows("video.mp4"), &creation, &write, &access), 0);
    text::Text midnight_text = local_text(midnight_seconds);
    EXPECT_EQ(creation, local_text(birth_time(native("video.mp4"))));
    EXPECT_EQ(write, midnight_text);
    // The 11 bytes are the date and the space after it.
    EXPECT_EQ(access, midnight_text.substr(0, 11));
    EXPECT_EQ(access.size(), 11u);

    text::Text creation_alone;
    EXPECT_NE(get_file_times(windows("video.mp4"), &creation_alone), 0);
    EXPECT_EQ(creation_alone, creation);
}

} // namespace
} // namespace catalog
