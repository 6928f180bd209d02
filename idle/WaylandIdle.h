#pragma once

#include "idle/IdleSource.h"

#include <chrono>
#include <cstdint>
#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace vistrel {

// The compositor's own idle signal: ext-idle-notify-v1, else the older org_kde_kwin_idle.
// Both count only the user's input and respect the compositor's idle inhibitors.
class WaylandIdle : public IdleSource {
public:
    // Nothing when there is no Wayland display or it offers neither protocol.
    static std::unique_ptr<WaylandIdle> connect(std::chrono::milliseconds timeout, Handler idled);
    ~WaylandIdle() override;

    const char* name() const override;
    void preparePoll(pollfd& entry) override;
    bool handlePoll(const pollfd& entry) override;

    // The protocols looked for, for the message when none is offered.
    static constexpr const char* kLookedFor = "ext-idle-notify-v1 and org_kde_kwin_idle";

private:
    explicit WaylandIdle(wl_display* display) : display_(display) {}
    bool bind();
    void watch(std::chrono::milliseconds timeout);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    Handler idled_;
    bool reading_ = false;
};

} // namespace vistrel
