/*
 * Connects to the compositor, binds a seat and an idle protocol, and registers a listener that
 * calls the stored handler once the timeout passes without input. Set-up runs connect(), bind()
 * and watch() in that order. Afterwards the caller's loop repeats preparePoll(), poll() and
 * handlePoll(), and reading_ is true while a prepared read is pending between the first and the
 * last.
 */
#include "idle/WaylandIdle.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <cerrno>
#include <cstring>

namespace vistrel {

std::unique_ptr<WaylandIdle> WaylandIdle::connect(std::chrono::milliseconds timeout, Handler idled)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandIdle> idle(new WaylandIdle(display));
    // On failure the unique_ptr runs the destructor, which skips whatever was not bound and
    // disconnects.
    if (!idle->bind())
        return nullptr;
    // The handler runs inside wl_display_dispatch_pending, so it must not destroy this object.
    idle->idled_ = std::move(idled);
    idle->watch(timeout);
    return idle;
}

WaylandIdle::~WaylandIdle()
{
    if (reading_)
        wl_display_cancel_read(display_);
    // Destroying these objects goes through the connection, so the disconnect comes last.
    if (notification_)
        ext_idle_notification_v1_destroy(notification_);
    if (notifier_)
        ext_idle_notifier_v1_destroy(notifier_);
    if (kdeTimeout_)
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
    if (kdeIdle_)
        org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool WaylandIdle::bind()
{
    static const wl_registry_listener listener = {
        .global =
            [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
                auto* self = static_cast<WaylandIdle*>(data);
                // With several seats the first one announced is kept; later ones match no branch.
                if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
                    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
                else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
                    self->notifier_ = static_cast<ext_idle_notifier_v1*>(
                        wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
                else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
                    self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(
                        wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    // The roundtrip returns after the listener has seen the globals the compositor announced, so
    // the members can be tested.
    if (wl_display_roundtrip(display_) < 0)
        return false;
    return seat_ && (notifier_ || kdeIdle_);
}

void WaylandIdle::watch(std::chrono::milliseconds timeout)
{
    // The protocols take 32 bits: a whole day, 86400000 ms, fits.
    const auto ms = std::uint32_t(timeout.count());
    if (notifier_) {
        static const ext_idle_notification_v1_listener listener = {
            .idled = [](void* data, ext_idle_notification_v1*) { static_cast<WaylandIdle*>(data)->idled_(); },
            .resumed = [](void*, ext_idle_notification_v1*) {},
        };
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, ms, seat_);
        ext_idle_notification_v1_add_listener(notification_, &listener, this);
        return;
    }
    static const org_kde_kwin_idle_timeout_listener listener = {
        .idle = [](void* data, org_kde_kwin_idle_timeout*) { static_cast<WaylandIdle*>(data)->idled_(); },
        .resumed = [](void*, org_kde_kwin_idle_timeout*) {},
    };
    kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, ms);
    org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &listener, this);
}

const char* WaylandIdle::name() const
{
    return notifier_ ? "ext-idle-notify-v1" : "org_kde_kwin_idle";
}

void WaylandIdle::preparePoll(pollfd& entry)
{
    // Events already read are handled before the wait; then this thread alone reads.
    while (wl_display_prepare_read(display_) != 0)
        wl_display_dispatch_pending(display_);
    reading_ = true;
    // Requests still buffered, such as the one from watch(), must go out before the wait, or the
    // compositor would not know of them.
    wl_display_flush(display_);
    entry = {wl_display_get_fd(display_), POLLIN, 0};
}

bool WaylandIdle::handlePoll(const pollfd& entry)
{
    // Reading and cancelling both end the prepared read, so the destructor must not cancel it
    // again.
    reading_ = false;
    // Errors and hang-ups take the read path too, so a lost connection is reported as false.
    if (entry.revents & (POLLIN | POLLERR | POLLHUP)) {
        if (wl_display_read_events(display_) < 0)
            return false;
    } else {
        wl_display_cancel_read(display_);
    }
    return wl_display_dispatch_pending(display_) >= 0;
}

} // namespace vistrel
