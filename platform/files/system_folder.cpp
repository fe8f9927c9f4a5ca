/*
 * Finds the program folder on this system through the /proc/self/exe link. Entering a folder turns
 * the program path into a native one for chdir.
 */
#include "platform/files/system_folder.h"

#include "platform/files/path.h"

#include <optional>
#include <string>
#include <unistd.h>

namespace files {

text::Text executable_folder() {
    std::string exe(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator, and a length that fills the whole buffer may be cut short, so
    // that counts as failure and the root is given.
    if (length <= 0 || static_cast<std::size_t>(length) >= exe.size())
        return windows_path("/");
    exe.resize(static_cast<std::size_t>(length));
    std::size_t slash = exe.rfind('/');
    // A program directly under the root has its slash at 0, which would leave an empty prefix.
    return windows_path(slash == 0 ? "/" : std::string_view(exe).substr(0, slash));
}

bool enter_folder(const text::Text& folder) {
    std::optional<std::string> native = native_path(folder);
    return native && chdir(native->c_str()) == 0;
}

} // namespace files
