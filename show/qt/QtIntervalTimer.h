/*
 * Forwards the interval, the enabled state and the tick handler straight to one Timer and keeps no
 * state of its own, so the getters return whatever that Timer holds.
 */
#pragma once

#include "platform/ui/Timer.h"
#include "show/IntervalTimer.h"

#include <functional>

namespace vistrel {

// The show's timer on the Qt event loop.
class QtIntervalTimer : public IntervalTimer {
public:
    int interval() const override { return timer_.interval(); }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    bool enabled() const override { return timer_.enabled(); }
    void setEnabled(bool enabled) override { timer_.setEnabled(enabled); }
    void setOnTimer(std::function<void()> onTimer) { timer_.setOnTimer(std::move(onTimer)); }

private:
    Timer timer_;
};

} // namespace vistrel
