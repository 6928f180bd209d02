#pragma once

#include "idle/IdleSource.h"
#include "idle/SessionBus.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace vistrel {

// GNOME's idle signal: an idle watch of org.gnome.Mutter.IdleMonitor on the session bus,
// which fires each time the user's idle time passes the watch's interval.
class MutterIdle : public IdleSource {
public:
    // Nothing when the session bus or the service is not there.
    static std::unique_ptr<MutterIdle> connect(std::chrono::milliseconds timeout, Handler idled);

    const char* name() const override { return "org.gnome.Mutter.IdleMonitor"; }
    bool idleAlready() override;
    void preparePoll(pollfd& entry) override;
    bool handlePoll(const pollfd& entry) override;

private:
    explicit MutterIdle(std::unique_ptr<SessionBus> bus) : bus_(std::move(bus)) {}

    std::unique_ptr<SessionBus> bus_;
    std::uint32_t watch_ = 0;
    std::chrono::milliseconds timeout_{};
    Handler idled_;
};

} // namespace vistrel
