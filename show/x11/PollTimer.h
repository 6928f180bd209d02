#pragma once

#include "show/IntervalTimer.h"

#include <chrono>
#include <functional>

namespace vistrel {

// The show's timer on a poll loop: the loop waits at most timeout() and then calls
// fireIfDue(). A firing starts the next interval from the moment it fires, so a loop
// that was held up (a process stopped and continued) sees one firing, not one for
// every interval it missed.
class PollTimer : public IntervalTimer {
public:
    using Clock = std::chrono::steady_clock;

    explicit PollTimer(std::function<Clock::time_point()> now = Clock::now);

    int interval() const override { return interval_; }
    void setInterval(int ms) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    void setOnTimer(std::function<void()> onTimer) { onTimer_ = std::move(onTimer); }

    // A held timer does not fire (the show's window is unmapped); released, an enabled
    // timer starts its interval anew.
    void setHeld(bool held);

    // Milliseconds until the next firing, rounded up, 0 when it is due; -1 when it will
    // not fire: a poll timeout.
    int timeout() const;
    // Calls the handler once when the interval has passed.
    void fireIfDue();

private:
    void restart();
    bool running() const { return enabled_ && !held_; }

    std::function<Clock::time_point()> now_;
    std::function<void()> onTimer_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool held_ = false;
    Clock::time_point due_;
};

} // namespace vistrel
