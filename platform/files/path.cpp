#include "platform/files/path.h"

#include "platform/text/code_page.h"

#include <algorithm>

namespace files {
namespace {

bool is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool has_drive(std::string_view path) {
    return path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':';
}

} // namespace

// The conversion comes first: in code page 936 the byte of "\" can be the second byte of a
// double-byte character, in UTF-8 it never is.
std::optional<std::string> native_path(std::string_view windows_path) {
    std::string path = text::gbk_to_utf8(windows_path);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!has_drive(path))
        return path;
    if (path[0] != 'Z' && path[0] != 'z')
        return std::nullopt;
    path.erase(0, 2);
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    return path;
}

std::string windows_path(std::string_view native_utf8_path) {
    std::string path = text::utf8_to_gbk(native_utf8_path);
    bool absolute = !path.empty() && path.front() == '/';
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!absolute)
        return path;
    return path == "\\" ? std::string("Z:") : "Z:" + path;
}

} // namespace files
