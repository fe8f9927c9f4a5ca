/*
 * Makes a randomly named folder in the system's temporary folder and gives names inside it in the
 * program's spelling. It also writes files there by their native names, and the destructor removes
 * the folder and everything in it.
 */
#include "platform/files/testing/temporary_folder.h"

#include "platform/files/program_path.h"

#include <fstream>
#include <random>
#include <string>

namespace files::testing {

// A random name made afresh, since creating a folder fails where one of that name exists.
TemporaryFolder::TemporaryFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::random_device random;
    // create_directory returns false without an error when the name exists, so only that case
    // tries again; any error stops the loop and leaves m_path empty.
    for (int attempt = 0; !error && attempt < 100; ++attempt) {
        std::filesystem::path candidate = base / ("korvane-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate;
            return;
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

text::Text TemporaryFolder::windows_path(std::string_view name) const {
    // A name code page 936 cannot spell gives the empty text rather than a wrong path.
    return program_path(name.empty() ? m_path : m_path / name).value_or(text::Text());
}

void TemporaryFolder::write_file(std::string_view name, std::string_view content) const {
    // The stream is a temporary that closes at the end of this statement, and a failed write goes
    // unreported.
    std::ofstream(m_path / name, std::ios::binary) << content;
}

} // namespace files::testing
