#pragma once

#include <string>
#include <vector>

namespace vistrel {

// The show, started as a child process; ended when the object goes if it still runs.
class ShowProcess {
public:
    // Starts `command` (the program and its arguments); throws std::system_error when
    // it cannot.
    explicit ShowProcess(const std::vector<std::string>& command);
    ~ShowProcess();
    ShowProcess(const ShowProcess&) = delete;
    ShowProcess& operator=(const ShowProcess&) = delete;

    // A descriptor that becomes readable when the show has ended.
    int endedFd() const { return pidFd_; }
    // Collects the ended show; its exit status.
    int reap();
    // Asks the show to end (the session locked); reap() once endedFd() says it has.
    void terminate();

private:
    int pid_ = -1;
    int pidFd_ = -1;
};

} // namespace vistrel
