#include "platform/files/run_directory.h"

#include "platform/files/path.h"

#include <mutex>
#include <optional>
#include <unistd.h>

namespace files {
namespace {

std::mutex g_mutex;
std::optional<text::Text> g_run_directory;

text::Text executable_folder() {
    std::string exe(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= exe.size())
        return windows_path("/");
    exe.resize(static_cast<std::size_t>(length));
    std::size_t slash = exe.rfind('/');
    return windows_path(slash == 0 ? "/" : std::string_view(exe).substr(0, slash));
}

} // namespace

text::Text run_directory() {
    std::lock_guard lock(g_mutex);
    if (!g_run_directory)
        g_run_directory = executable_folder();
    return *g_run_directory;
}

void set_run_directory(std::string_view windows_folder) {
    std::lock_guard lock(g_mutex);
    g_run_directory = text::Text(windows_folder);
}

bool enter_run_directory() {
    std::optional<std::string> folder = native_path(run_directory());
    return folder && chdir(folder->c_str()) == 0;
}

} // namespace files
