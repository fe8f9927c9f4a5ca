/*
 * Writes C++ source with one array per file, named file_0, file_1 and so on, then a table pairing
 * each name with its array, which embedded_files() returns.
 */
#include "embedding.h"

#include <sstream>

namespace make_pictures {

std::string embedding_source(const std::vector<NamedFile>& files) {
    std::ostringstream out;
    out << "// Made by make-pictures at build time.\n"
        << "#include \"forms/pictures/embedded_files.h\"\n\n"
        << "namespace forms::pictures {\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << "const std::uint8_t file_" << i << "[] = {";
        for (std::size_t at = 0; at < files[i].bytes.size(); ++at)
            out << (at % 24 ? "" : "\n    ") << unsigned(files[i].bytes[at]) << ',';
        out << "\n};\n\n";
    }
    out << "const EmbeddedFile files[] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        out << "    {\"" << files[i].name << "\", file_" << i << "},\n";
    out << "};\n\n} // namespace\n\n"
        << "std::span<const EmbeddedFile> embedded_files() { return files; }\n\n"
        << "} // namespace forms::pictures\n";
    return out.str();
}

} // namespace make_pictures
