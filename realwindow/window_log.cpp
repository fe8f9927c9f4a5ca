#include "realwindow/window_log.h"

#include "realwindow/patience.h"

#include <map>
#include <regex>
#include <sstream>

namespace realwindow {

namespace {

// One event of xev: its name on the first line, then the window it is about and, for creations
// and configurations, "(x,y), width W, height H".
struct Event {
    std::string name;
    std::string window;
    std::optional<WindowGeometry> geometry;
};

Event event_of(const std::string& block) {
    static const std::regex window_pattern(R"(window (0x[0-9a-f]+))");
    static const std::regex geometry_pattern(R"(\((-?\d+),(-?\d+)\), width (\d+), height (\d+))");
    Event event{block.substr(0, block.find(' ')), "", std::nullopt};
    std::string body = block.substr(block.find('\n'));
    std::smatch match;
    if (std::regex_search(body, match, window_pattern))
        event.window = match[1];
    if (std::regex_search(body, match, geometry_pattern))
        event.geometry = WindowGeometry{std::stoi(match[1]), std::stoi(match[2]),
                                        std::stoi(match[3]), std::stoi(match[4]), true};
    return event;
}

// Events are blocks of lines, each ended by a blank line; the blank line of the latest one may
// still be on its way.
std::vector<Event> events_of(const std::string& output) {
    std::vector<Event> events;
    std::istringstream lines(output);
    std::string block;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            block += line + "\n";
            continue;
        }
        if (block.find('\n') + 1 < block.size())
            events.push_back(event_of(block));
        block.clear();
    }
    if (block.find('\n') + 1 < block.size() && output.ends_with('\n'))
        events.push_back(event_of(block));
    return events;
}

} // namespace

std::unique_ptr<WindowLog> WindowLog::start() {
    std::optional<Process> xev =
        Process::start({"xev", "-root", "-event", "substructure", "-event", "property"});
    if (!xev)
        return nullptr;
    // xev says nothing until something happens: touch a property of the root window until it
    // reports that.
    bool watching = wait_until(
        [&] {
            run_tool(
                {"xprop", "-root", "-f", "_KORVANE_WATCH", "8s", "-set", "_KORVANE_WATCH", "1"},
                patience);
            return xev->collect_output().find("_KORVANE_WATCH") != std::string::npos;
        },
        patience);
    if (!watching)
        return nullptr;
    return std::unique_ptr<WindowLog>(new WindowLog(std::move(*xev)));
}

std::vector<ShownWindow> WindowLog::shown() {
    std::map<std::string, WindowGeometry> geometry;
    std::vector<ShownWindow> result;
    for (const Event& event : events_of(m_xev.collect_output())) {
        if (event.geometry)
            geometry[event.window] = *event.geometry;
        if (event.name == "MapNotify")
            result.push_back({event.window, geometry[event.window], false});
        if (event.name == "UnmapNotify" || event.name == "DestroyNotify") {
            for (ShownWindow& window : result) {
                if (window.id == event.window)
                    window.gone = true;
            }
        }
    }
    return result;
}

} // namespace realwindow
