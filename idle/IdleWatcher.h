#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vistrel {

struct WatchOptions {
    std::chrono::milliseconds idleAfter{3 * 60 * 1000};
    // The show: the program and its arguments.
    std::vector<std::string> showCommand;
};

// Watches the session for the whole of it: each time it has been idle for idleAfter,
// and nothing inhibits idle and the session is not locked, starts the show and waits
// for it to end; ends a running show when the session locks. Returns the exit status:
// 0 in an X11 session (the X11 hosts start the show there) and when SIGTERM or SIGINT
// ends the watch, 1 when the session offers no idle signal.
int WatchIdle(const WatchOptions& options);

} // namespace vistrel
