#pragma once

// A virtual X display for one test: Xvfb with one 1280 x 800 screen on a free display number,
// optionally with a window manager. Starting it points this process's DISPLAY at it, so the
// display driver and every tool started afterwards use it; it ends with the object.

#include "realwindow/patience.h"
#include "realwindow/process.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace realwindow {

class VirtualDisplay {
public:
    static constexpr int width = 1280;
    static constexpr int height = 800;

    // Nothing when Xvfb is missing or does not come up.
    static std::unique_ptr<VirtualDisplay> start();
    ~VirtualDisplay();

    const std::string& name() const { return m_name; }

    // Starts openbox and waits until it manages windows; false when it is not installed or does
    // not come up within `timeout`.
    bool start_window_manager(std::chrono::milliseconds timeout = patience);

private:
    VirtualDisplay(Process server, std::string name)
        : m_server(std::move(server)), m_name(std::move(name)) {}

    Process m_server;
    std::string m_name;
    std::optional<Process> m_window_manager;
};

} // namespace realwindow
