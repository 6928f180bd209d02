/*
 * Wraps a QTimer whose timeout looks up the stored callback afresh, so ticks pass silently until
 * one is set.
 */
#include "platform/ui/Timer.h"

#include <QTimer>

#include <algorithm>

namespace vistrel {

Timer::Timer(int intervalMs) : timer_(std::make_unique<QTimer>())
{
    timer_->setTimerType(Qt::PreciseTimer);
    setInterval(intervalMs);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (onTimer_)
            onTimer_();
    });
}

Timer::~Timer() = default;

int Timer::interval() const
{
    return timer_->interval();
}

void Timer::setInterval(int ms)
{
    // A negative interval from a settings file behaves like 0: as soon as possible.
    timer_->setInterval(std::max(ms, 0));
}

bool Timer::enabled() const
{
    return timer_->isActive();
}

void Timer::setEnabled(bool enabled)
{
    // Calling start() on a running QTimer would begin its interval again, so enabling it
    // repeatedly could postpone the tick.
    if (enabled == timer_->isActive())
        return;
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}

} // namespace vistrel
