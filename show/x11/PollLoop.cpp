/*
 * Waits in poll() for a watched descriptor or the timer's timeout, then runs the handlers, until
 * quit_ is set.
 */
#include "show/x11/PollLoop.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vistrel {

void PollLoop::watch(int fd, std::function<void()> handler)
{
    watches_.push_back({fd, std::move(handler)});
}

void PollLoop::run()
{
    std::vector<pollfd> fds;
    // Built once, so fds[i] pairs with watches_[i]; a descriptor watched later is not polled.
    for (const Watch& w : watches_)
        fds.push_back({w.fd, POLLIN, 0});
    while (!quit_) {
        if (beforeWait_)
            beforeWait_();
        // beforeWait_ may have quit; poll could otherwise block for the whole timeout.
        if (quit_)
            break;
        const int ready = poll(fds.data(), fds.size(), timer_.timeout());
        if (ready < 0 && errno != EINTR)
            throw std::runtime_error(std::string("waiting for events failed: ") + std::strerror(errno));
        // After EINTR ready is -1: no handler runs, but the timer still gets its turn.
        for (std::size_t i = 0; ready > 0 && i < fds.size() && !quit_; ++i)
            if (fds[i].revents != 0)
                watches_[i].handler();
        if (!quit_)
            timer_.fireIfDue();
    }
}

} // namespace vistrel
