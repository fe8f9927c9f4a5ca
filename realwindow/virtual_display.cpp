#include "realwindow/virtual_display.h"

#include "realwindow/patience.h"
#include "realwindow/x_tools.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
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

// One Xvfb on the display number it chooses itself; nothing when it ends before it accepts
// clients.
std::optional<std::pair<Process, std::string>> start_server() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return std::nullopt;
    ProcessOptions options;
    options.inherited_fd = ready[1];
    options.capture_output = false;
    std::string screen = std::to_string(VirtualDisplay::width) + "x" +
                         std::to_string(VirtualDisplay::height) + "x24";
    std::optional<Process> server = Process::start({"Xvfb", "-displayfd", std::to_string(ready[1]),
                                                    "-screen", "0", screen, "-nolisten", "tcp"},
                                                   options);
    close(ready[1]);
    std::optional<std::string> number;
    if (server)
        number = read_display_number(ready[0], patience);
    close(ready[0]);
    if (!number || number->empty())
        return std::nullopt;
    return std::pair{std::move(*server), ":" + *number};
}

// Whether a client can talk to the display: a server that has announced itself can still turn
// clients away when another one took its socket while they both started.
bool answers(const std::string& display) {
    return run_tool({"xdpyinfo", "-display", display}, patience).status == 0;
}

} // namespace

// Servers that start side by side can still reach for the same display number, and the one that
// loses ends at once or answers nobody: it is started again.
std::unique_ptr<VirtualDisplay> VirtualDisplay::start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::optional<std::pair<Process, std::string>> server = start_server();
        if (!server || !answers(server->second))
            continue;
        setenv("DISPLAY", server->second.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        return std::unique_ptr<VirtualDisplay>(
            new VirtualDisplay(std::move(server->first), std::move(server->second)));
    }
    return nullptr;
}

VirtualDisplay::~VirtualDisplay() {
    if (m_window_manager)
        m_window_manager->stop();
    m_server.stop();
}

// Ready means managing: a window shown while the window manager starts may be dropped even after
// it announced itself, so probe windows are shown until one comes up. A window manager that could
// not reach the display is started again.
bool VirtualDisplay::start_window_manager(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    ProcessOptions options;
    options.capture_output = false;
    while (!window_manager_running()) {
        if (Clock::now() > deadline)
            return false;
        if (!m_window_manager || !m_window_manager->running()) {
            m_window_manager.reset();
            std::optional<Process> started = Process::start({"openbox", "--sm-disable"}, options);
            if (!started)
                return false;
            m_window_manager.emplace(std::move(*started));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto probe_shown = [] {
        return !find_windows({"--onlyvisible", "--name", "^korvane-probe$"}).empty();
    };
    // A busy machine may take seconds to show even a probe: each one gets longer than the last.
    for (auto wait = std::chrono::seconds(1); Clock::now() < deadline; wait *= 2) {
        std::optional<Process> probe = Process::start({"xev", "-name", "korvane-probe"});
        if (!probe)
            return false;
        if (wait_until(probe_shown, wait))
            return true;
    }
    return false;
}

} // namespace realwindow
