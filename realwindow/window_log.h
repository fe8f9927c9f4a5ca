#pragma once

// What happened to the screen's top-level windows, as xev watching the root window reports it:
// each window that was shown, with the rectangle it had then, and when it went. A window that
// is shown and gone again between two looks is still seen.

#include "realwindow/process.h"
#include "realwindow/x_tools.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace realwindow {

struct ShownWindow {
    std::string id; // as xev spells it, e.g. "0x40000b"
    WindowGeometry geometry;
    bool gone = false; // hidden or destroyed since
};

class WindowLog {
public:
    // Nothing when xev cannot be started.
    static std::unique_ptr<WindowLog> start();

    // Every window shown so far, in the order in which it was shown.
    std::vector<ShownWindow> shown();

private:
    explicit WindowLog(Process xev) : m_xev(std::move(xev)) {}
    Process m_xev;
};

} // namespace realwindow
