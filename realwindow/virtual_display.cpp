#include "realwindow/virtual_display.h"

#include "realwindow/x_tools.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace realwindow {

namespace {

using Clock = std::chrono::steady_clock;

// Xvfb writes the number of the display it chose, then a line end, once it accepts clients.
std::optional<std::string> read_display_number(int fd, std::chrono::milliseconds timeout) {
    std::string number;
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        char c;
        if (read(fd, &c, 1) != 1)
            return std::nullopt;
        if (c == '\n')
            return number;
        number += c;
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return nullptr;
    ProcessOptions options;
    options.inherited_fd = ready[1];
    options.capture_output = false;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::optional<Process> server = Process::start({"Xvfb", "-displayfd", std::to_string(ready[1]),
                                                    "-screen", "0", screen, "-nolisten", "tcp"},
                                                   options);
    close(ready[1]);
    std::optional<std::string> number;
    if (server)
        number = read_display_number(ready[0], std::chrono::seconds(10));
    close(ready[0]);
    if (!number || number->empty())
        return nullptr;
    std::string name = ":" + *number;
    setenv("DISPLAY", name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(std::move(*server), name));
}

VirtualDisplay::~VirtualDisplay() {
    if (m_window_manager)
        m_window_manager->stop();
    m_server.stop();
}

// Ready means managing: a window shown while the window manager starts may be dropped even after
// it announced itself, so probe windows are shown until one comes up.
bool VirtualDisplay::start_window_manager(std::chrono::milliseconds timeout) {
    ProcessOptions options;
    options.capture_output = false;
    std::optional<Process> window_manager = Process::start({"openbox", "--sm-disable"}, options);
    if (!window_manager)
        return false;
    m_window_manager.emplace(std::move(*window_manager));
    auto deadline = Clock::now() + timeout;
    if (!wait_until(window_manager_running, timeout))
        return false;
    auto probe_shown = [] {
        return !find_windows({"--onlyvisible", "--name", "^korvane-probe$"}).empty();
    };
    while (Clock::now() < deadline) {
        std::optional<Process> probe = Process::start({"xev", "-name", "korvane-probe"});
        if (!probe)
            return false;
        if (wait_until(probe_shown, std::chrono::seconds(1)))
            return true;
    }
    return false;
}

} // namespace realwindow
