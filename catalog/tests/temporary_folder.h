#pragma once

// A fresh folder for one test, removed afterwards, with its files named the program's way.

#include "platform/files/testing/temporary_folder.h"

#include <gtest/gtest.h>

namespace catalog {

class TemporaryFolder : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.path().empty()); }

    std::filesystem::path native(const std::string& name) const { return m_folder.path() / name; }
    text::Text windows(const std::string& name) const { return m_folder.windows_path(name); }
    void make_file(const std::string& name, std::string_view content = "") const {
        m_folder.write_file(name, content);
    }

    files::testing::TemporaryFolder m_folder;
};

} // namespace catalog
