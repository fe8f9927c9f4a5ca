/*
 * Keeps the program folder in a global guarded by a mutex. The first read fills it from
 * executable_folder(), unless set_run_directory() has already put a folder there, and
 * enter_run_directory() makes whatever it holds the current directory.
 */
#include "platform/files/run_directory.h"

#include "platform/files/system_folder.h"

#include <mutex>
#include <optional>

namespace files {
namespace {

std::mutex g_mutex;
std::optional<text::Text> g_run_directory;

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
    return enter_folder(run_directory());
}

} // namespace files
