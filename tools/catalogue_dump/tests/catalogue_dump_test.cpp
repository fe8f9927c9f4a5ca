/*
 * Runs the built catalogue-dump tool as a child process on cache files written into a temporary
 * folder, and checks its exit status, standard output and standard error byte for byte. The
 * fixture spawns the tool with its two output streams sent to files in the folder, then reads them
 * back. Helpers build cache items, Windows-style cache paths and the expected "%.6f" creation
 * times from the files' own birth times. The tests cover the sorted catalogue on real files, the
 * decode and split stages, and the refused arguments.
 */
#include "platform/files/testing/temporary_folder.h"
#include "platform/text/datetime.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>

// Handed to posix_spawn so that the tool runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the spawn fails or the child ends by a signal, so such runs fail every
    // exit-status check.
    int exit_status = -1;
    std::string out;
    std::string err;
};

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class CatalogueDump : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.empty()); }

    // Runs the tool with an argument vector, its output captured in files.
    ToolRun run(std::vector<std::string> arguments) const {
        // The argument vector points into these strings, which is why they are taken by value and
        // outlive the spawn.
        arguments.insert(arguments.begin(), CATALOGUE_DUMP);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncating both files on each run keeps an earlier run's output out of this run's
        // result.
        posix_spawn_file_actions_addopen(&actions, 1, (m_folder / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (m_folder / "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        ToolRun result;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(child, &status, 0);
            result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = read_all(m_folder / "out");
        result.err = read_all(m_folder / "err");
        return result;
    }

    std::string write_cache(const std::string& content) const {
        // Each call overwrites the same file, so a test holds one cache at a time.
        std::ofstream(m_folder / "workshopcache.json", std::ios::binary) << content;
        return (m_folder / "workshopcache.json").string();
    }
    // The path as the cache names it: Windows-style, backslashes escaped as JSON does.
    std::string cache_path_of(const std::string& name) const {
        // For folder /tmp/f and name a.mp4 this gives Z:\\tmp\\f\\a.mp4, two backslash characters
        // per slash, which JSON reads as single backslashes.
        std::string path = "Z:" + (m_folder / name).string();
        std::string escaped;
        for (char c : path)
            escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
        return escaped;
    }

    // Declared before m_folder, which binds to its path during member initialisation; swapping the
    // two would bind to an object not yet constructed.
    files::testing::TemporaryFolder m_temporary;
    const fs::path& m_folder = m_temporary.path();
};

std::string item(const std::string& title, const std::string& file) {
    // Each item ends in a comma and a space, so items concatenate straight into the body of a JSON
    // array.
    return "{\"authorsteamid\" : \"76561198000000000\", \"file\" : \"" + file +
           "\", \"filesizelabel\" : \"12.5 MB\", \"preview\" : \"p.gif\", \"title\" : \"" + title +
           "\", \"youtube\" : \"\"}, ";
}

timespec birth_time(const fs::path& path) {
    struct statx status {};
    statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status);
    // Falls back to the modification time where the file system reports no birth time.
    auto stamp = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime;
    return {static_cast<time_t>(stamp.tv_sec), static_cast<long>(stamp.tv_nsec)};
}

// "%.6f" of a file's creation time as a local date-time to the second, with the zone's current
// offset.
std::string created_at(const fs::path& path) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // Shifting the seconds by the offset and splitting them with gmtime_r yields the local
    // wall-clock fields.
    time_t shifted = birth_time(path).tv_sec + local.tm_gmtoff;
    gmtime_r(&shifted, &local);
    text::DateTime value =
        text::datetime_from_civil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec});
    char spelled[64];
    std::snprintf(spelled, sizeof spelled, "%.6f", value);
    return spelled;
}

// Makes a file whose creation time lies in a later second than that of `earlier`.
void make_file_after(const fs::path& path, const fs::path& earlier) {
    time_t earlier_second = birth_time(earlier).tv_sec;
    // Polls until the wall clock is past the earlier file's second, so the new file is born in a
    // strictly later second; the test's ASSERT_GT checks that this held.
    while (time(nullptr) <= earlier_second)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // file clocks lag a little
    std::ofstream(path) << "newer";
}

TEST_F(CatalogueDump, PrintsRealFilesNewestFirst) {
    std::ofstream(m_folder / "older.mp4") << "older";
    make_file_after(m_folder / "newer.mp4", m_folder / "older.mp4");
    ASSERT_GT(birth_time(m_folder / "newer.mp4").tv_sec, birth_time(m_folder / "older.mp4").tv_sec);

    // Four items: the older file with a title holding a literal backslash and t, a file that does
    // not exist, the newer file with a percent-encoded title, and a name that differs from it only
    // in case.
    std::string cache = "[" + item("Older\\ttab", cache_path_of("older.mp4")) +
                        item("Gone", cache_path_of("gone.mp4")) +
                        item("%E4%B8%AD", cache_path_of("newer.mp4")) +
                        item("Capitals", cache_path_of("newer.MP4")) + "]";
    ToolRun run = this->run({write_cache(cache)});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    // Each slash shows as four backslashes: the two that the cache holds, each doubled by the
    // tool's escaping.
    auto windows = [&](const std::string& name) {
        std::string path = "Z:" + (m_folder / name).string();
        std::string escaped;
        for (char c : path)
            escaped += c == '/' ? std::string("\\\\\\\\") : std::string(1, c);
        return escaped;
    };
    // Newest first, then older, then the missing file with a fixed time; the percent-encoded title
    // comes out as code page 936 bytes, and the item naming newer.MP4 has no line.
    EXPECT_EQ(run.out, created_at(m_folder / "newer.mp4") + "\t\xD6\xD0\t12.5 MB\t" +
                           windows("newer.mp4") + "\tp.gif\n" + created_at(m_folder / "older.mp4") +
                           "\tOlder\\\\ttab\t12.5 MB\t" + windows("older.mp4") + "\tp.gif\n" +
                           "-657434.000000\tGone\t12.5 MB\t" + windows("gone.mp4") + "\tp.gif\n");
}

TEST_F(CatalogueDump, PrintsTheDecodedTextAndTheItems) {
    // Three items, each between authorsteamid and youtube; %0A, %0D and %01 decode to control
    // bytes, and %00 ends the decoded text.
    std::string cache = "authorsteamid 1%0A2\t%E4%B8%AD\x7F%01\\ youtube authorsteamid%0D youtube "
                        "authorsteamid 3%00 youtube";
    ToolRun decoded = run({"--stage", "decode", write_cache(cache)});
    EXPECT_EQ(decoded.exit_status, 0);
    EXPECT_EQ(decoded.out, "authorsteamid 1\n2\t\xD6\xD0\x7F\x01\\ youtube authorsteamid\r youtube "
                           "authorsteamid 3");
    ToolRun split = run({"--stage", "split", write_cache(cache)});
    EXPECT_EQ(split.exit_status, 0);
    // Only two items are listed, because cutting the text at %00 took the third item's youtube
    // with it; control bytes and the backslash come out escaped.
    EXPECT_EQ(split.out, " 1\\n2\\t\xD6\xD0\\x7f\\x01\\\\ \n\\r \n");
}

TEST_F(CatalogueDump, RefusesMissingFilesAndBadArguments) {
    std::string cache = write_cache("");
    // A missing file, a folder, no argument, a stage with no CACHE, an unknown stage, an option
    // alone and two paths.
    const std::vector<std::vector<std::string>> failing = {
        {(m_folder / "missing.json").string()},
        {m_folder.string()},
        {},
        {"--stage", "decode"},
        {"--stage", "parse", cache},
        {"--help"},
        {cache, cache},
    };
    for (const auto& arguments : failing) {
        ToolRun run = this->run(arguments);
        EXPECT_EQ(run.exit_status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        // Each refusal is exactly one line on stderr.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The empty cache is accepted, so the refusals above come from the arguments alone.
    EXPECT_EQ(run({cache}).exit_status, 0);
}

} // namespace
