#pragma once

// Turns files into a C++ source that carries their bytes, for the program to hold its pictures
// inside itself.

#include <cstdint>
#include <string>
#include <vector>

namespace make_pictures {

struct NamedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// A source defining forms::pictures::embedded_files() over the given files.
std::string embedding_source(const std::vector<NamedFile>& files);

} // namespace make_pictures
