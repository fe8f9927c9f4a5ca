#pragma once

// The picture files that the build draws and carries inside the program.

#include <cstdint>
#include <span>
#include <string_view>

namespace forms::pictures {

struct EmbeddedFile {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

std::span<const EmbeddedFile> embedded_files();

} // namespace forms::pictures
