#pragma once

namespace vistrel {

// The timer that paces the show: while enabled, it fires every interval on the thread
// that runs the show, and its owner passes each firing on (ShowController::timerFired).
// Enabling it starts the interval anew; setting the state it already has changes nothing.
class IntervalTimer {
public:
    virtual ~IntervalTimer() = default;

    virtual int interval() const = 0;
    // A new interval on an enabled timer starts it anew; below 0 counts as 0.
    virtual void setInterval(int ms) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

} // namespace vistrel
