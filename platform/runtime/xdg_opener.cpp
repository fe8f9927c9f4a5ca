#include "platform/runtime/xdg_opener.h"

#include "platform/files/path.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace runtime {

std::optional<std::vector<std::string>> xdg_open_arguments(std::string_view cp936_name) {
    if (cp936_name.empty())
        return std::nullopt;
    std::optional<std::string> native = files::native_path(cp936_name);
    if (!native || native->empty())
        return std::nullopt;
    // A relative name that starts with "-" would read as an option.
    if (native->front() == '-')
        native = "./" + *native;
    return std::vector<std::string>{"xdg-open", *native};
}

bool XdgOpener::open(const text::Text& name) {
    auto arguments = xdg_open_arguments(name);
    if (!arguments)
        return false;
    std::vector<char*> argv;
    for (std::string& argument : *arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Not waited for by the caller; reaped here so that no zombie stays behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace runtime
