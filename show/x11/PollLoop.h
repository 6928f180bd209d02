#pragma once

#include "show/x11/PollTimer.h"

#include <functional>
#include <vector>

namespace vistrel {

// The hosted show's event loop: it sleeps in poll() until a watched descriptor turns
// readable or the timer is due, and runs what belongs to each. Nothing spins: with the
// timer disabled and no descriptor ready, it waits.
class PollLoop {
public:
    explicit PollLoop(PollTimer& timer) : timer_(timer) {}

    // `handler` runs whenever `fd` is readable; it must read what made it so.
    void watch(int fd, std::function<void()> handler);
    // Runs before each wait: work that came in without touching a descriptor (events
    // Xlib already read into its queue, areas left to paint).
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

    // Runs until quit() is called (by a handler); returns at once if it already was.
    void run();
    void quit() { quit_ = true; }

private:
    struct Watch {
        int fd;
        std::function<void()> handler;
    };

    PollTimer& timer_;
    std::vector<Watch> watches_;
    std::function<void()> beforeWait_;
    bool quit_ = false;
};

} // namespace vistrel
