/*
 * Runs a program as a child process and keeps two handles on it: the pid, for signals and waiting,
 * and a pidfd that an event loop can poll. Once endedFd() turns readable, reap() collects the
 * child and clears the pid, which leaves the destructor only the descriptor to close.
 */
#include "idle/ShowProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace vistrel {

ShowProcess::ShowProcess(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The watcher blocks SIGTERM and SIGINT to read them from a descriptor; the show
    // must not inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int spawned = posix_spawn(&pid_, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        throw std::system_error(spawned, std::generic_category(), command.front());
    pidFd_ = int(syscall(SYS_pidfd_open, pid_, 0));
    // The destructor does not run when a constructor throws, so the child already started is
    // killed and collected here.
    if (pidFd_ < 0) {
        const int error = errno;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::system_error(error, std::generic_category(), "pidfd_open");
    }
}

ShowProcess::~ShowProcess()
{
    if (pid_ > 0) {
        terminate();
        waitpid(pid_, nullptr, 0);
    }
    if (pidFd_ >= 0)
        close(pidFd_);
}

// Blocks until the child ends. The result is waitpid's raw status: exit code 3 comes back as 768.
int ShowProcess::reap()
{
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_)
        pid_ = -1;
    return status;
}

void ShowProcess::terminate()
{
    if (pid_ > 0)
        kill(pid_, SIGTERM);
}

} // namespace vistrel
