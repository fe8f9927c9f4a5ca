/*
 * Starts child programs with fork and execve and then watches them. The child's environment is
 * ours plus the requested changes, and the program is looked up on that environment's PATH. A
 * Process owns the child's pid and the read end of an optional output pipe. wait, collect_output
 * and stop all go through read_output, which appends what is ready to m_output, and reap, which
 * records the exit status once so that later calls answer from m_status. The destructor stops a
 * child that still runs; a moved-from Process holds pid -1 and owns nothing.
 */
#include "realwindow/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace realwindow {

namespace {

using Clock = std::chrono::steady_clock;

// Each entry of environ is split at its first '=', and entries without one are dropped. The
// changes then override, and the map leaves each name once, in sorted order: PATH=/a in environ
// plus {PATH: /b} yields a single PATH=/b.
std::vector<std::string> child_environment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        auto equals = text.find('=');
        if (equals != std::string::npos)
            all[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes)
        all[name] = value;
    std::vector<std::string> result;
    for (const auto& [name, value] : all)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers point into `strings`, which must outlive the result and must not grow. The closing
// null marks the end for execve.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The program's file, looked up on the PATH given to the child, as the shell would.
std::optional<std::string> program_file(const std::string& name, const std::string& path) {
    // A name with a slash is used as it stands, without a lookup.
    if (name.find('/') != std::string::npos)
        return name;
    std::size_t begin = 0;
    // The `<=` also visits a trailing empty field, which stands for the current folder: "/bin:"
    // tries /bin/name, then ./name. An empty path tries only ./name.
    while (begin <= path.size()) {
        std::size_t end = path.find(':', begin);
        if (end == std::string::npos)
            end = path.size();
        std::string folder = path.substr(begin, end - begin);
        std::string file = (folder.empty() ? "." : folder) + "/" + name;
        // The first executable match wins.
        if (access(file.c_str(), X_OK) == 0)
            return file;
        begin = end + 1;
    }
    return std::nullopt;
}

// Between fork and exec only async-signal-safe calls: everything is prepared beforehand.
[[noreturn]] void become_child(const std::string& file, char* const* argv, char* const* envp,
                               int output_fd, const ProcessOptions& options) {
    // A test that dies must not leave its display server or program behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // output_fd is -1 when capture is off, so the child keeps our standard output. The pipe was
    // made O_CLOEXEC, so the original ends close at exec while the dup2 copies stay open.
    if (output_fd >= 0)
        dup2(output_fd, STDOUT_FILENO);
    if (output_fd >= 0 && options.capture_errors)
        dup2(output_fd, STDERR_FILENO);
    // Clearing FD_CLOEXEC keeps this descriptor open across exec under the same number.
    if (options.inherited_fd >= 0)
        fcntl(options.inherited_fd, F_SETFD, 0);
    // A failed chdir or exec shows up in the parent only as exit status 127.
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0)
        _exit(127);
    execve(file.c_str(), argv, envp);
    _exit(127);
}

} // namespace

// Returns nothing when the PATH lookup, pipe2 or fork fails. All allocation happens before fork,
// so that the child makes only async-signal-safe calls.
std::optional<Process> Process::start(const std::vector<std::string>& argv,
                                      const ProcessOptions& options) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = child_environment(options.environment);
    std::string path;
    for (const std::string& entry : environment) {
        // A prefix test; the map left at most one PATH entry.
        if (entry.rfind("PATH=", 0) == 0)
            path = entry.substr(5);
    }
    std::optional<std::string> file = program_file(arguments.at(0), path);
    if (!file)
        return std::nullopt;
    std::vector<char*> argument_pointers = pointers(arguments);
    std::vector<char*> environment_pointers = pointers(environment);

    int output[2] = {-1, -1};
    if (options.capture_output && pipe2(output, O_CLOEXEC) != 0)
        return std::nullopt;
    pid_t pid = fork();
    if (pid == 0)
        become_child(*file, argument_pointers.data(), environment_pointers.data(), output[1],
                     options);
    // The parent must close its write end, or read never sees end of file after the child ends.
    if (output[1] >= 0)
        close(output[1]);
    if (pid < 0) {
        if (output[0] >= 0)
            close(output[0]);
        return std::nullopt;
    }
    return Process(pid, output[0]);
}

Process::Process(Process&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_output_fd(std::exchange(other.m_output_fd, -1)),
      m_status(other.m_status), m_output(std::move(other.m_output)) {}

Process::~Process() {
    if (m_pid > 0)
        stop();
    if (m_output_fd >= 0)
        close(m_output_fd);
}

// Without a pipe it only sleeps, so the loop in wait still keeps its pace. Otherwise it does one
// read of up to 64 KiB once poll reports the pipe ready. End of file, or an error other than
// EINTR, closes the pipe and sets -1, which ends the draining loops.
void Process::read_output(std::chrono::milliseconds wait) {
    if (m_output_fd < 0) {
        std::this_thread::sleep_for(wait);
        return;
    }
    pollfd ready{m_output_fd, POLLIN, 0};
    if (poll(&ready, 1, int(wait.count())) <= 0)
        return;
    char buffer[65536];
    ssize_t count = read(m_output_fd, buffer, sizeof buffer);
    if (count > 0) {
        m_output.append(buffer, std::size_t(count));
    } else if (count == 0 || errno != EINTR) {
        close(m_output_fd);
        m_output_fd = -1;
    }
}

// The stored status is returned first, because a pid can be waited for only once. A nonblocking
// waitpid returns 0 while the child runs. A killed child gives 128 plus the signal, so SIGTERM
// (15) gives 143.
bool Process::reap(bool block) {
    if (m_status)
        return true;
    int status = 0;
    pid_t done = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    if (done != m_pid)
        return false;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// Each round reads for up to 5 ms, so the pipe never fills and stalls the child. The deadline is
// checked only after a reap attempt, so even a zero timeout reports a child that has already
// ended.
std::optional<int> Process::wait(std::chrono::milliseconds timeout,
                                 const std::function<void()>& idle) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        read_output(std::chrono::milliseconds(5));
        if (reap(false)) {
            // What the child wrote before it ended; a grandchild may keep the pipe open.
            auto drained = Clock::now() + std::chrono::seconds(1);
            // Draining is bounded to 1 s because an end of file may never come.
            while (m_output_fd >= 0 && Clock::now() < drained)
                read_output(std::chrono::milliseconds(20));
            return m_status;
        }
        if (Clock::now() > deadline)
            return std::nullopt;
        if (idle)
            idle();
    }
}

// before starts at npos, so at least one round runs. Reading stops once a round adds nothing.
const std::string& Process::collect_output() {
    std::size_t before = std::string::npos;
    while (m_output_fd >= 0 && before != m_output.size()) {
        before = m_output.size();
        read_output(std::chrono::milliseconds(0));
    }
    return m_output;
}

bool Process::running() {
    return m_pid > 0 && !reap(false);
}

// The child gets up to 1 s after SIGTERM, checked every 5 ms. Then SIGKILL and a blocking reap
// follow, so the child is always reaped before stop returns.
void Process::stop() {
    if (m_pid <= 0 || reap(false))
        return;
    kill(m_pid, SIGTERM);
    auto deadline = Clock::now() + std::chrono::seconds(1);
    while (!reap(false) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!m_status) {
        kill(m_pid, SIGKILL);
        reap(true);
    }
}

// status is -1 both when the start fails and on timeout. On timeout the destructor stops the child
// once the output has been copied.
ToolResult run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                    const std::function<void()>& idle, const ProcessOptions& options) {
    std::optional<Process> process = Process::start(argv, options);
    if (!process)
        return {};
    std::optional<int> status = process->wait(timeout, idle);
    return {status.value_or(-1), process->output()};
}

} // namespace realwindow
