#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vistrel::test {

namespace {

int startProcess(const std::vector<std::string>& argv, const std::string& display,
                 const std::string& workDir, const std::string& errorFile)
{
    // A group of its own, so that what it starts (a host's daemons and savers) ends with
    // it; set on both sides of the fork so that no kill can come before it.
    const int pid = fork();
    if (pid != 0) {
        if (pid > 0)
            setpgid(pid, pid);
        return pid;
    }
    setpgid(0, 0);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    // The show runs on the X server; the offscreen platform of unit tests must not leak in.
    unsetenv("QT_QPA_PLATFORM");
    // Without a session bus of the test's own, a bus that libdbus would start for the X
    // display (dbus-x11, which MATE's saver needs) could outlive the test.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 0);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0)
        _exit(126);
    if (!errorFile.empty()) {
        const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            dup2(fd, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int codeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& display,
                           const std::string& workDir)
{
    char pattern[] = "/tmp/vistrel-e2e-stderr-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    errorFile_ = pattern;
    pid_ = startProcess(argv, display, workDir, errorFile_);
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
}

ChildProcess::~ChildProcess()
{
    if (running()) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    unlink(errorFile_.c_str());
}

bool ChildProcess::running()
{
    if (exitCode_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        exitCode_ = codeOf(status);
    return !exitCode_;
}

std::optional<int> ChildProcess::waitExit(int ms)
{
    waitFor([this] { return !running(); }, ms);
    return exitCode_;
}

std::string ChildProcess::errorOutput() const
{
    std::ifstream in(errorFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runTool(const std::vector<std::string>& argv, const std::string& display)
{
    const int pid = startProcess(argv, display, {}, {});
    int status = 0;
    waitpid(pid, &status, 0);
    return codeOf(status);
}

std::string commandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

} // namespace vistrel::test
