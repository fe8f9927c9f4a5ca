/*
 * Spells the native name in code page 936 and keeps it only if converting it back gives exactly
 * the same name.
 */
#include "platform/files/program_path.h"
#include "platform/files/wide_path.h"

namespace files {

std::optional<text::Text> program_path(const std::filesystem::path& native) {
    text::Text path = cp936_path(native.wstring());
    if (wide_path(path) != native.wstring())
        return std::nullopt;
    return path;
}

} // namespace files
