#include "show/x11/HostedShow.h"

#include "platform/x11/X11Surface.h"
#include "show/ShowController.h"
#include "show/x11/HostedSurface.h"
#include "show/x11/HostedThreads.h"
#include "show/x11/PollLoop.h"
#include "show/x11/PollTimer.h"
#include "show/x11/StopSignals.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>

namespace vistrel {

namespace {

// Each line of a report as a line of standard error, under the program's name: nothing
// waits for a person to read it.
void reportLine(const std::string& text, const std::string& detail = {})
{
    std::istringstream lines(detail.empty() ? text : text + ": " + detail);
    for (std::string line; std::getline(lines, line);)
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

std::uint32_t clockSeed()
{
    return std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The show in `window` until a stop signal, its end or the window's.
void serve(X11Surface& window, ShowEnvironment environment, const StopSignals& stop)
{
    HostedThreads& threads = HostedThreads::instance();
    PollTimer timer;
    PollLoop loop(timer);
    HostedSurface surface(window, [](const std::string& message) { reportLine(message); });
    ShowController controller(std::move(environment), surface, timer);
    timer.setOnTimer([&] { controller.timerFired(); });
    surface.setOnEnd([&] { loop.quit(); });
    timer.setHeld(!window.isMapped());
    controller.create();
    if (window.isMapped())
        controller.activated();

    // Unmapped, the show draws nothing and waits: its timer is held and a running
    // transition pauses where it is.
    TCustomPicShow& show = surface.picShow();
    auto followMapState = [&] {
        const bool mapped = window.isMapped();
        timer.setHeld(!mapped);
        if (!mapped && show.Busy())
            show.SetManual(true);
        if (mapped && show.Manual())
            show.SetManual(false);
        if (mapped)
            controller.activated();
    };
    auto followWindow = [&] {
        const X11Surface::Changes changes = surface.followWindow();
        if (changes.destroyed) {
            loop.quit();
            return;
        }
        if (changes.mapChanged)
            followMapState();
        surface.paintPending();
    };
    loop.watch(stop.fd(), [&] {
        if (stop.take())
            loop.quit();
    });
    loop.watch(threads.fd(), [&] { threads.processMessages(); });
    loop.watch(window.connectionFd(), followWindow);
    loop.setBeforeWait(followWindow);
    loop.run();
}

} // namespace

int runHostedShow(const HostRequest& request, ShowEnvironment environment)
{
    environment.report = [](const std::string& text, const std::string& detail) { reportLine(text, detail); };
    environment.captureDesktop = nullptr;
    if (!environment.clock)
        environment.clock = clockSeed;
    // Before anything that takes time: a host may end the saver while it starts.
    const StopSignals stop;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        reportLine(std::string("cannot connect to the X server ") + (name ? name : "(DISPLAY is not set)"));
        return 1;
    }
    try {
        X11Surface window(display.get(), chooseHostWindow(request, std::getenv("XSCREENSAVER_WINDOW"), display.get()));
        serve(window, std::move(environment), stop);
    } catch (const std::exception& error) {
        reportLine(error.what());
        return 1;
    }
    return 0;
}

} // namespace vistrel
