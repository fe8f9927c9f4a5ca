#pragma once

// A fresh folder for one test, removed afterwards, with its files named the program's way.

#include "platform/files/path.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace catalog {

class TemporaryFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-catalog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path native(const std::string& name) const { return m_folder / name; }
    // The Windows-style code page 936 path of a name in the folder.
    text::Text windows(const std::string& name) const {
        return files::windows_path(native(name).string());
    }
    void make_file(const std::string& name, std::string_view content = "") const {
        std::ofstream(native(name), std::ios::binary) << content;
    }

    std::filesystem::path m_folder;
};

} // namespace catalog
