#include "idle/MutterIdle.h"

#include <poll.h>

namespace vistrel {

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

} // namespace

std::unique_ptr<MutterIdle> MutterIdle::connect(std::chrono::milliseconds timeout, Handler idled)
{
    std::unique_ptr<SessionBus> bus = SessionBus::open(SessionBus::Kind::Session);
    if (!bus)
        return nullptr;
    std::unique_ptr<MutterIdle> idle(new MutterIdle(std::move(bus)));
    idle->idled_ = std::move(idled);
    // The signal is matched before the watch is added, so a watch that fires at once is
    // not missed.
    MutterIdle* self = idle.get();
    if (!idle->bus_->onUintSignal(kPath, kInterface, "WatchFired", [self](std::uint32_t id) {
            if (id == self->watch_)
                self->idled_();
        }))
        return nullptr;
    const std::optional<std::uint32_t> watch =
        idle->bus_->callUintWithUint64(kService, kPath, kInterface, "AddIdleWatch", std::uint64_t(timeout.count()));
    if (!watch)
        return nullptr;
    idle->watch_ = *watch;
    idle->timeout_ = timeout;
    return idle;
}

bool MutterIdle::idleAlready()
{
    // A watch fires when the idle time passes its interval, not when it is past it.
    const std::optional<std::uint64_t> idleMs = bus_->callUint64(kService, kPath, kInterface, "GetIdletime");
    return idleMs && *idleMs >= std::uint64_t(timeout_.count());
}

void MutterIdle::preparePoll(pollfd& entry)
{
    // A signal read while a call waited for its answer is queued, not readable.
    bus_->process();
    entry = {bus_->fd(), bus_->events(), 0};
}

bool MutterIdle::handlePoll(const pollfd&)
{
    return bus_->process();
}

} // namespace vistrel
