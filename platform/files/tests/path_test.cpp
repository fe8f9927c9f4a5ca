#include "platform/files/path.h"

#include <gtest/gtest.h>

namespace files {
namespace {

struct NativeCase {
    std::string_view windows;
    std::optional<std::string> native;
};

TEST(NativePath, MapsDriveZAndSeparators) {
    const NativeCase cases[] = {
        {"Z:\\opt\\Steam\\Tool", "/opt/Steam/Tool"},
        {"z:\\tmp\\a.mp4", "/tmp/a.mp4"},
        {"Z:", "/"},
        {"Z:\\", "/"},
        {"Z:tmp", "/tmp"},
        {"Z:/tmp//x", "/tmp//x"},
        {"videos\\sea.mp4", "videos/sea.mp4"},
        {"\\abs\\file", "/abs/file"},
        {"", ""},
        {"C:\\Windows", std::nullopt},
        {"d:", std::nullopt},
        // 中文 in code page 936 becomes UTF-8.
        {"Z:\\\xD6\xD0\xCE\xC4\\a", "/\xE4\xB8\xAD\xE6\x96\x87/a"},
        // The second byte of 乗 (0x81 0x5C) is the byte of "\", yet it is no separator.
        {"Z:\\\x81\x5C.mp4", "/\xE4\xB9\x97.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(native_path(c.windows), c.native) << c.windows;
}

TEST(WindowsPath, IsTheInverseForFolders) {
    struct Case {
        std::string_view native;
        std::string_view windows;
        bool maps_back;
    };
    const Case cases[] = {
        {"/opt/Steam/Tool", "Z:\\opt\\Steam\\Tool", true},
        {"/", "Z:", true},
        {"/opt/", "Z:\\opt", false},
        {"tools/sample/a.json", "tools\\sample\\a.json", true},
        {"/\xE4\xB8\xAD\xE6\x96\x87", "Z:\\\xD6\xD0\xCE\xC4", true},
        // No code page 936 character for the emoji: the name cannot map back.
        {"/a\xF0\x9F\x98\x80", "Z:\\a?", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windows_path(c.native), c.windows) << c.native;
        EXPECT_EQ(native_path(c.windows) == c.native, c.maps_back) << c.native;
    }
}

} // namespace
} // namespace files
