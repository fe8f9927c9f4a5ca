#pragma once

// A fresh folder under the system's temporary folder for one test, benchmark or fuzzing run,
// removed with everything in it when the object goes.

#include "platform/text/text.h"

#include <filesystem>
#include <string_view>

namespace files::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return m_path; }
    // The folder, or a name inside it, as the program spells it ("Z:\tmp\..." here).
    text::Text windows_path(std::string_view name = {}) const;
    void write_file(std::string_view name, std::string_view content = {}) const;

private:
    std::filesystem::path m_path;
};

} // namespace files::testing
