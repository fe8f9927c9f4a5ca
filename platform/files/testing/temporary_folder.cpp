#include "platform/files/testing/temporary_folder.h"

#include "platform/files/path.h"

#include <fstream>
#include <stdlib.h>
#include <string>

namespace files::testing {

TemporaryFolder::TemporaryFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = (base / "korvane-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()))
        m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

text::Text TemporaryFolder::windows_path(std::string_view name) const {
    return files::windows_path((name.empty() ? m_path : m_path / name).string());
}

void TemporaryFolder::write_file(std::string_view name, std::string_view content) const {
    std::ofstream(m_path / name, std::ios::binary) << content;
}

} // namespace files::testing
