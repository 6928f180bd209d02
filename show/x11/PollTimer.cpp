/*
 * Keeps one deadline, due_, for a poll loop to wait on. A change of interval, enabling and release
 * from a hold each set it a full interval ahead, and timeout() and fireIfDue() measure against it
 * while the timer runs.
 */
#include "show/x11/PollTimer.h"

#include <algorithm>

namespace vistrel {

PollTimer::PollTimer(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

void PollTimer::setInterval(int ms)
{
    interval_ = std::max(ms, 0);
    if (enabled_)
        restart();
}

void PollTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        restart();
}

void PollTimer::setHeld(bool held)
{
    if (held == held_)
        return;
    held_ = held;
    if (!held && enabled_)
        restart();
}

void PollTimer::restart()
{
    due_ = now_() + std::chrono::milliseconds(interval_);
}

int PollTimer::timeout() const
{
    if (!running())
        return -1;
    // Rounded up so that the wait does not end just before the deadline: 0.4 ms left gives 1,
    // where 0 would make the loop spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - now_()).count();
    return int(std::clamp<decltype(left)>(left, 0, interval_));
}

void PollTimer::fireIfDue()
{
    if (!running() || now_() < due_)
        return;
    restart(); // before the handler, which may set the timer itself
    if (onTimer_)
        onTimer_();
}

} // namespace vistrel
