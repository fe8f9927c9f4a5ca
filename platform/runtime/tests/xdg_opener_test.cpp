/*
 * Tests XdgOpener. It maps names in drive-letter form to an xdg-open argument vector, or refuses
 * them. It also starts the first xdg-open found on PATH with the mapped name as one argument. The
 * second test puts a recording script first on PATH and checks what that script received.
 */
#include "platform/runtime/testing/test_application.h"
#include "platform/runtime/xdg_opener.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace runtime::test {
namespace {

TEST(XdgOpener, MapsTheNameToAnArgumentVector) {
    using Arguments = std::optional<std::vector<std::string>>;
    struct Case {
        std::string name;
        Arguments arguments;
    };
    // Z: maps to the root with either case or slash, and a bare "Z:" gives "/". Relative names
    // stay relative with slashes. A leading '-' gets "./" so the name cannot be taken as an
    // option. The non-ASCII name's bytes are rewritten, not copied. Other drives and the empty
    // name are refused.
    const Case cases[] = {
        {"Z:\\tmp\\a b.mp4", Arguments({"xdg-open", "/tmp/a b.mp4"})},
        {"Z:/tmp/v/x.mp4", Arguments({"xdg-open", "/tmp/v/x.mp4"})},
        {"z:\\\xCA\xD3\xC6\xB5\\1.mp4", Arguments({"xdg-open", "/\xE8\xA7\x86\xE9\xA2\x91/1.mp4"})},
        {"Z:", Arguments({"xdg-open", "/"})},
        {"videos\\a.mp4", Arguments({"xdg-open", "videos/a.mp4"})},
        {"-rf", Arguments({"xdg-open", "./-rf"})},
        {"C:\\Users\\a.mp4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdg_open_arguments(c.name), c.arguments) << c.name;
}

// The real opener: found on PATH, given the name as one argument, never through a shell.
TEST(XdgOpener, StartsTheOpenerOnThePathWithoutAShell) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("xdg_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::path record = folder / "record.txt";
    {
        std::ofstream script(folder / "xdg-open");
        // The script records "$#" and then each argument, each followed by '|'. It writes to a
        // .part file and renames it, so the record appears only when complete.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << record.string() << ".part\"\n"
               << "mv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    // Prepending the folder puts the script ahead of any real xdg-open.
    std::string path = folder.string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);

    // Spaces, $( ) and ; must reach the script as literal text. If a shell read this name, it
    // would split it or create "pwned" in the working directory.
    std::string file = (folder / "a b $(touch pwned); x.mp4").string();
    XdgOpener opener;
    ASSERT_TRUE(opener.open("Z:" + file));
    ASSERT_TRUE(testing::TestApplication::wait_until([&] { return fs::exists(record); }));
    std::stringstream recorded;
    recorded << std::ifstream(record).rdbuf();
    EXPECT_EQ(recorded.str(), "1|" + file + "|");
    EXPECT_FALSE(fs::exists("pwned"));
    // Only Z: names are opened, so another drive is refused.
    EXPECT_FALSE(opener.open("D:\\elsewhere.mp4"));
    fs::remove_all(folder);
}

} // namespace
} // namespace runtime::test
