/*
 * Tests the file functions on this system. A fixture owns a fresh temporary folder in which files
 * are made with the standard library under their native names, then read or written through the
 * program's "Z:\" paths. The tests cover whole and text reads, things that are no regular file, a
 * kept buffer with a size limit, writes that fail partway, permissions and the program folder.
 */
#include "platform/files/file_io.h"
#include "platform/files/path.h"
#include "platform/files/run_directory.h"
#include "platform/files/testing/temporary_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

namespace fs = std::filesystem;

class TemporaryFolder : public ::testing::Test {
protected:
    // Every test needs the folder; an empty path means it could not be made.
    void SetUp() override { ASSERT_FALSE(m_folder.empty()); }

    std::string windows(const std::string& name) const { return m_temporary.windows_path(name); }
    void make_file(const std::string& name, std::string_view content) const {
        m_temporary.write_file(name, content);
    }

    testing::TemporaryFolder m_temporary;
    // Binds to the member's path, which exists by now because m_temporary is declared, and so
    // built, first.
    const fs::path& m_folder = m_temporary.path();
};

using FileIo = TemporaryFolder;

TEST_F(FileIo, ReadsWholeFilesWithZeroBytes) {
    std::string content("a\0b\xFF", 4);
    make_file("data.bin", content);
    text::ByteSet bytes = read_file(windows("data.bin"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    // The text stops at the zero byte, so of the four bytes only "a" remains.
    EXPECT_EQ(read_text_file(windows("data.bin")), "a");
    EXPECT_TRUE(file_exists(windows("data.bin")));
}

// Long texts come in pieces: the text ends at its first zero byte wherever that falls, and one
// without a zero byte comes whole, across every piece boundary.
TEST_F(FileIo, ReadsATextUpToItsFirstZeroByteInFilesOfManyPieces) {
    std::string content;
    for (std::size_t i = 0; i < 300 * 1024; ++i)
        content += char('a' + i % 26);
    struct Case {
        std::size_t size, zero_at;
    };
    // Sizes sit around 64 KiB: exactly that, one byte more, a zero one byte before it, a zero at
    // it, and a zero well past it. The first case has no zero at all.
    const Case cases[] = {{content.size(), content.size()}, {64 * 1024, 64 * 1024},
                          {64 * 1024 + 1, 64 * 1024 + 1},   {200 * 1024, 64 * 1024},
                          {200 * 1024, 64 * 1024 - 1},      {200 * 1024, 150 * 1024}};
    for (const Case& c : cases) {
        std::string file = content.substr(0, c.size);
        // When zero_at equals size, the file holds no zero byte and the whole text must come back.
        if (c.zero_at < c.size)
            file[c.zero_at] = '\0';
        make_file("text.bin", file);
        EXPECT_EQ(read_text_file(windows("text.bin")), content.substr(0, c.zero_at))
            << c.size << " bytes, zero at " << c.zero_at;
    }
}

TEST_F(FileIo, ReadsNothingFromWhatIsNoReadableFile) {
    fs::create_directory(m_folder / "folder");
    // A named pipe, which is no regular file and must read as nothing.
    ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    make_file("empty", "");
    for (const std::string& path :
         {windows("missing"), windows("folder"), windows("pipe"), windows("empty"),
          std::string("C:\\Windows\\win.ini"), std::string()})
        EXPECT_TRUE(read_file(path).empty() && read_text_file(path).empty()) << path;
    // file_exists is true for a folder, so it does not mean the name can be read.
    EXPECT_TRUE(file_exists(windows("folder")));
    EXPECT_FALSE(file_exists(windows("missing")));
    EXPECT_FALSE(file_exists(""));
}

TEST_F(FileIo, ReadsFilesOneAfterAnotherIntoAKeptBufferUpToALimit) {
    make_file("large.bin", std::string(3000, 'L'));
    make_file("small.bin", "tiny");
    make_file("limit.bin", std::string(4096, 'x'));
    make_file("over.bin", std::string(4097, 'x'));
    ReadBuffer buffer;
    struct Case {
        const char* name;
        std::string expected;
    };
    // With a limit of 4096, a file of exactly 4096 bytes is read and one of 4097 gives nothing.
    // The last small.bin, coming after the failures, shows the kept buffer still serves a later
    // read.
    const Case cases[] = {{"large.bin", std::string(3000, 'L')},
                          {"small.bin", "tiny"},
                          {"limit.bin", std::string(4096, 'x')},
                          {"over.bin", ""},
                          {"missing.bin", ""},
                          {"", ""},
                          {"small.bin", "tiny"}};
    for (const Case& c : cases) {
        // Every read goes through the same buffer, kept from one case to the next.
        std::span<const std::uint8_t> bytes = read_file(windows(c.name), buffer, 4096);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.name;
    }
}

TEST_F(FileIo, WriteCreatesOrEmptiesTheFile) {
    // lumora路径.txt: code page 936 in the program, UTF-8 on disk.
    std::string name = windows("") + "\\lumora\xC2\xB7\xBE\xB6.txt";
    // The old, longer file is made under the UTF-8 name, so the write must reach that same file
    // and shorten it.
    make_file("lumora\xE8\xB7\xAF\xE5\xBE\x84.txt", "a much longer old content");
    // The zero byte in the middle shows that write_file writes bytes, not text.
    const std::uint8_t fresh[] = {'Z', ':', 0, '\\'};
    ASSERT_TRUE(write_file(name, fresh));
    EXPECT_EQ(read_file(name), text::ByteSet(std::begin(fresh), std::end(fresh)));
    // A missing folder on the way and a path naming a folder both make the write fail.
    EXPECT_FALSE(write_file(windows("no-such-folder") + "\\x", fresh));
    EXPECT_FALSE(write_file(windows(""), fresh));
}

// A disk that fills up in the middle of a write, without privileges: the process's file size
// limit makes the write fail once the file would grow past a few bytes.
class FullDisk {
public:
    // RLIMIT_FSIZE caps the size of files this process writes, and crossing it raises SIGXFSZ,
    // which ends the process unless ignored. With the signal ignored, the write fails with an
    // error instead.
    explicit FullDisk(rlim_t room) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_saved_signal = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores both the limit and the handler so that later tests write freely.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_saved_signal);
    }

private:
    rlimit m_saved{};
    sighandler_t m_saved_signal;
};

TEST_F(FileIo, AFailedWriteLeavesTheFileAsItWas) {
    make_file("old.txt", "old");
    const std::uint8_t fresh[] = {'n', 'e', 'w', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};
    {
        // Four bytes of room, while "new content" takes 11, so both writes run past the limit.
        FullDisk full(4);
        EXPECT_FALSE(write_file(windows("missing.txt"), fresh));
        EXPECT_FALSE(write_file(windows("old.txt"), fresh));
    }
    // The file that did not exist before is not created by the failed write.
    EXPECT_FALSE(file_exists(windows("missing.txt")));
    EXPECT_EQ(text::to_text(read_file(windows("old.txt"))), "old");
    // Nothing else is left behind in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
    // With the limit gone, the same write succeeds.
    ASSERT_TRUE(write_file(windows("missing.txt"), fresh));
    EXPECT_EQ(read_file(windows("missing.txt")).size(), sizeof fresh);
}

TEST_F(FileIo, AWrittenFileGetsTheUsualPermissions) {
    const std::uint8_t bytes[] = {'x'};
    ASSERT_TRUE(write_file(windows("written"), bytes));
    make_file("made", "x");
    // Compared with a file made through ofstream, which gets the mode the process normally gives
    // new files.
    EXPECT_EQ(fs::status(m_folder / "written").permissions(),
              fs::status(m_folder / "made").permissions());
    // Only the two files are left; nothing written on the way remains beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2);
}

TEST_F(FileIo, RunDirectoryCanBeReplacedAndEntered) {
    // Until it is replaced, the folder comes from the executable's link, spelled in the program's
    // form.
    EXPECT_EQ(run_directory(),
              windows_path(fs::canonical("/proc/self/exe").parent_path().string()));
    fs::path before = fs::current_path();
    set_run_directory(windows_path(fs::canonical(m_folder).string()));
    make_file("relative.txt", "x");
    // read_file("relative.txt") below is then taken from the entered folder.
    ASSERT_TRUE(enter_run_directory());
    EXPECT_EQ(read_file("relative.txt").size(), 1u);
    // Only the current directory is put back; the replaced program folder stays for the rest of
    // the process.
    fs::current_path(before);
}

} // namespace
} // namespace files
