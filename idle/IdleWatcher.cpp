/*
 * Runs one poll loop that turns idle reports into show processes. WatchIdle connects a source,
 * builds a Watch around it and stays in Watch::run until a stop signal or a failure ends it. The
 * source's callback only sets a flag; the loop acts on that flag after polling, so a show is not
 * started from inside the source's own handling. SessionState is asked just before a start, and
 * again on the passes where a show is running.
 */
#include "idle/IdleWatcher.h"

#include "idle/MutterIdle.h"
#include "idle/SessionState.h"
#include "idle/ShowProcess.h"
#include "idle/WaylandIdle.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace vistrel {

namespace {

// How often a running show checks whether the session has locked.
constexpr int kLockCheckMs = 500;

void say(const char* text)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
}

// WAYLAND_DISPLAY decides first, because a Wayland session with Xwayland sets DISPLAY too. An
// empty variable counts as unset.
bool isX11Session()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    return (!wayland || !*wayland) && x11 && *x11;
}

// SIGTERM and SIGINT as a descriptor the loop waits on, so a running show is ended
// with the watch.
int stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Without the block a signal would take its default action and end the process instead of
    // reaching the descriptor.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    return signalfd(-1, &signals, SFD_CLOEXEC);
}

class Watch {
public:
    Watch(const WatchOptions& options, std::unique_ptr<IdleSource> source)
        : options_(options), source_(std::move(source)), stop_(stopSignals())
    {
    }
    ~Watch() { close(stop_); }

    int run();
    void sessionIdled() { idled_ = true; }

private:
    void startShow();

    // Held by reference, so the caller's options must outlive the Watch.
    const WatchOptions& options_;
    std::unique_ptr<IdleSource> source_;
    SessionState session_;
    std::optional<ShowProcess> show_;
    int stop_;
    bool idled_ = false;
};

void Watch::startShow()
{
    // The compositor's protocols already keep quiet while an inhibitor holds; GNOME's
    // service counts idle time regardless, so its inhibitors are asked here.
    if (session_.locked()) {
        say("the session is locked: no show until the next idle time");
        return;
    }
    if (session_.idleInhibited()) {
        say("something inhibits idle: no show until the next idle time");
        return;
    }
    // A failed start leaves show_ empty, so the watch goes on and a later idle report tries again.
    try {
        show_.emplace(options_.showCommand);
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "%s: cannot start the show %s\n", program_invocation_short_name, error.what());
    }
}

int Watch::run()
{
    enum { Source, Stop, Show };
    idled_ = source_->idleAlready();
    for (;;) {
        pollfd entries[3];
        // Preparing may hand over what the source had read already.
        source_->preparePoll(entries[Source]);
        entries[Stop] = {stop_, POLLIN, 0};
        // poll passes over a negative descriptor and sets its revents to 0, so without a show this
        // entry never fires.
        entries[Show] = {show_ ? show_->endedFd() : -1, POLLIN, 0};
        // A pending idle report must not wait, hence 0; with a show the loop wakes at least every
        // 500 ms for the lock check; otherwise it sleeps until a descriptor is ready.
        const int ready = poll(entries, 3, idled_ ? 0 : show_ ? kLockCheckMs : -1);
        // An interrupted poll carries on, with the Stop and Show revents still 0 from above.
        if (ready < 0 && errno != EINTR) {
            say("the watch failed");
            return 1;
        }
        if (!source_->handlePoll(entries[Source])) {
            std::fprintf(stderr, "%s: %s has gone: the watch ends\n", program_invocation_short_name,
                         source_->name());
            return 1;
        }
        if (entries[Stop].revents & POLLIN)
            return 0;
        // Cleared before the idle test below, so a report handled in the same pass as the show's
        // end can start a new one.
        if (show_ && (entries[Show].revents & POLLIN)) {
            show_->reap();
            show_.reset();
        }
        if (show_ && session_.locked())
            show_->terminate(); // reaped when it has ended
        // The exchange comes first in the condition, so a report that arrives during a show is
        // used up, not kept for later.
        if (std::exchange(idled_, false) && !show_)
            startShow();
    }
}

} // namespace

int WatchIdle(const WatchOptions& options)
{
    if (isX11Session()) {
        say("this is an X11 session: there the X11 screen-saver hosts (XScreenSaver, xsecurelock, MATE's saver) "
            "start Vistrel");
        return 0;
    }
    // Null until the Watch exists: the source is connected first, and a report made meanwhile is
    // dropped.
    Watch* watch = nullptr;
    auto idled = [&watch] {
        if (watch)
            watch->sessionIdled();
    };
    std::unique_ptr<IdleSource> source = WaylandIdle::connect(options.idleAfter, idled);
    if (!source)
        source = MutterIdle::connect(options.idleAfter, idled);
    if (!source) {
        std::fprintf(stderr,
                     "%s: the session offers no idle signal: looked for the Wayland protocols %s, and for "
                     "org.gnome.Mutter.IdleMonitor on the session bus\n",
                     program_invocation_short_name, WaylandIdle::kLookedFor);
        return 1;
    }
    std::fprintf(stderr, "%s: watching %s for %g minutes of idle time\n", program_invocation_short_name,
                 source->name(), double(options.idleAfter.count()) / 60000.0);
    Watch running(options, std::move(source));
    watch = &running;
    return running.run();
}

} // namespace vistrel
