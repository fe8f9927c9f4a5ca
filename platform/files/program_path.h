#pragma once

// The program's code page 936 path of a file name of this system (a tool's argument, a test's
// temporary folder): "Z:\..." here, the native path on Windows.

#include "platform/text/text.h"

#include <filesystem>
#include <optional>

namespace files {

// nullopt when code page 936 cannot spell the name, so that it would not map back.
std::optional<text::Text> program_path(const std::filesystem::path& native);

} // namespace files
