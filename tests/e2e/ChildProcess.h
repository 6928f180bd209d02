#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vistrel::test {

// A program started by a test, with its standard error kept in a file. Killed with
// the processes it started when the object goes if it still runs.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& display,
                 const std::string& workDir = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code once it has ended within `ms`; nothing while it still runs.
    std::optional<int> waitExit(int ms);
    bool running();
    int pid() const { return pid_; }
    std::string errorOutput() const;

private:
    int pid_ = -1;
    std::optional<int> exitCode_;
    std::string errorFile_;
};

// Polls `condition` every few milliseconds until it holds or `ms` have passed.
template <typename Condition>
bool waitFor(Condition condition, int ms);

// Runs a command line tool and returns its exit code (its output goes to the test's).
int runTool(const std::vector<std::string>& argv, const std::string& display = {});

// What a shell command line prints on standard output.
std::string commandOutput(const std::string& command);

} // namespace vistrel::test

#include <chrono>
#include <thread>

template <typename Condition>
bool vistrel::test::waitFor(Condition condition, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
