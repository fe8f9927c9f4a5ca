#pragma once

// Child processes for the real-window tests: the virtual display, the window manager, the X
// tools that look at the screen and play the user, and the program itself. Started with an
// argument vector, found on the PATH that they are given, and ended when the test process ends,
// however it ends. Their standard output is collected while they run, so that a large answer (a
// screenshot) never stalls them.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace realwindow {

struct ProcessOptions {
    // Added to (or replacing in) this process's environment.
    std::map<std::string, std::string> environment;
    std::string working_directory; // empty: this process's
    // A descriptor of ours that the child keeps open under the same number.
    int inherited_fd = -1;
    // Off: the child writes to our standard output.
    bool capture_output = true;
    // On: its standard error goes to the collected output as well.
    bool capture_errors = false;
};

class Process {
public:
    // Nothing when the program cannot be started (e.g. it is not installed).
    static std::optional<Process> start(const std::vector<std::string>& argv,
                                        const ProcessOptions& options = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&&) = delete;
    ~Process(); // ends the child if it still runs

    // Waits until the child ends and returns its exit status (128 + the signal when killed);
    // nothing on timeout. `idle` runs between looks, e.g. to keep an event loop going.
    std::optional<int> wait(std::chrono::milliseconds timeout,
                            const std::function<void()>& idle = {});
    bool running();
    // Asks the child to end, then forces it.
    void stop();
    const std::string& output() const { return m_output; }
    // Collects what the child has written so far, without waiting.
    const std::string& collect_output();
    pid_t pid() const { return m_pid; }

private:
    Process(pid_t pid, int output_fd) : m_pid(pid), m_output_fd(output_fd) {}
    void read_output(std::chrono::milliseconds wait);
    bool reap(bool block);

    pid_t m_pid = -1;
    int m_output_fd = -1;
    std::optional<int> m_status;
    std::string m_output;
};

struct ToolResult {
    int status = -1; // -1: did not start or did not finish in time
    std::string output;
};

// Runs a tool to its end (at most `timeout`), running `idle` meanwhile.
ToolResult run_tool(const std::vector<std::string>& argv,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10),
                    const std::function<void()>& idle = {}, const ProcessOptions& options = {});

} // namespace realwindow
