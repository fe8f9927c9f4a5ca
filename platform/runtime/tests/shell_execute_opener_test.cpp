#include "platform/files/program_path.h"
#include "platform/runtime/shell_execute_opener.h"
#include "platform/runtime/testing/test_application.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace runtime::test {
namespace {

namespace fs = std::filesystem;

// The real shell: "open" of a batch file in a folder with a Chinese name runs it, and the batch
// file records that it ran, beside itself. Its text names no folder: the command interpreter
// reads it in a code page of its own.
TEST(ShellExecuteOpener, OpensAChineseNamedFileThroughTheShell) {
    fs::path folder =
        fs::temp_directory_path() / (L"korvane-视频-" + std::to_wstring(std::random_device()()));
    fs::create_directories(folder);
    fs::path record = folder / "record.txt";
    std::ofstream(folder / L"打开.bat", std::ios::binary)
        << "@echo opened> \"%~dp0record.txt\"\r\n";

    ShellExecuteOpener opener;
    std::optional<text::Text> name = files::program_path(folder / L"打开.bat");
    ASSERT_TRUE(name);
    ASSERT_TRUE(opener.open(*name));
    // Starting the command interpreter can take seconds on a busy machine.
    ASSERT_TRUE(testing::TestApplication::wait_until(
        [&] {
            std::ifstream in(record);
            std::string line;
            return std::getline(in, line) && line == "opened";
        },
        std::chrono::seconds(60)));
    EXPECT_FALSE(opener.open(""));
    EXPECT_FALSE(opener.open(*name + "-missing.bat"));
    fs::remove_all(folder);
}

} // namespace
} // namespace runtime::test
