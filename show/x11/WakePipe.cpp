/*
 * Uses a pipe as a wake-up flag: wake() adds a byte, woken() looks for one without reading it, and
 * drain() reads them all, so several wakes before a drain count as one.
 */
#include "show/x11/WakePipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vistrel {

WakePipe::WakePipe()
{
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    read_ = fds[0];
    write_ = fds[1];
}

WakePipe::~WakePipe()
{
    close(read_);
    close(write_);
}

void WakePipe::wake() const
{
    const int saved = errno; // a signal handler must leave errno as it found it
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(write_, &byte, 1);
    errno = saved;
}

bool WakePipe::drain() const
{
    bool woken = false;
    char bytes[64];
    // The read end is non-blocking, so an empty pipe gives -1 and ends the loop.
    while (read(read_, bytes, sizeof bytes) > 0)
        woken = true;
    return woken;
}

bool WakePipe::woken() const
{
    pollfd readable{read_, POLLIN, 0};
    return poll(&readable, 1, 0) > 0;
}

} // namespace vistrel
