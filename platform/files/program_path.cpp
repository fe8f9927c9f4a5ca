/*
 * Gives a native path's Windows-style form, or nullopt when it does not map back unchanged.
 */
#include "platform/files/program_path.h"

#include "platform/files/path.h"

namespace files {

std::optional<text::Text> program_path(const std::filesystem::path& native) {
    text::Text path = windows_path(native.string());
    // Fails when code page 936 turned characters into "?" or a trailing "/" was dropped.
    if (native_path(path) != native.string())
        return std::nullopt;
    return path;
}

} // namespace files
