#pragma once

#include <functional>

struct pollfd;

namespace vistrel {

// What tells the watcher that the session has gone idle: a Wayland protocol or a
// desktop's D-Bus service. It reports once each time the session has been idle for the
// time it was given, and again only after the user was back in between.
class IdleSource {
public:
    using Handler = std::function<void()>;

    virtual ~IdleSource() = default;

    // The protocol or service, for the watcher's messages.
    virtual const char* name() const = 0;

    // Whether the session is idle past the time already as the watch begins, which a
    // source that reports only the crossing of that time would never report.
    virtual bool idleAlready() { return false; }

    // For the watcher's poll loop: fills in the descriptor and the events to wait for,
    // then handles what came. False once the source has gone (the compositor or the
    // bus closed).
    virtual void preparePoll(pollfd& entry) = 0;
    virtual bool handlePoll(const pollfd& entry) = 0;
};

} // namespace vistrel
