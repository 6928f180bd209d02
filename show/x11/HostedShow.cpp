#include "show/x11/HostedShow.h"

#include "platform/x11/X11Surface.h"
#include "show/x11/HostedThreads.h"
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
void reportLine(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

std::uint32_t clockSeed()
{
    return std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

ShowEnvironment hostedEnvironment(ShowEnvironment environment)
{
    environment.report = [](const Message& message) { reportLine(message.english()); };
    environment.captureDesktop = nullptr;
    if (!environment.clock)
        environment.clock = clockSeed;
    return environment;
}

} // namespace

HostedShow::HostedShow(X11Surface& window, ShowEnvironment environment)
    : window_(window),
      surface_(window, [](const std::string& message) { reportLine(message); }),
      controller_(hostedEnvironment(std::move(environment)), surface_, timer_)
{
    timer_.setOnTimer([this] { controller_.timerFired(); });
    surface_.setOnEnd([this] { loop_.quit(); });
    timer_.setHeld(!window.isMapped());
    controller_.create();
    if (window.isMapped())
        controller_.activated();
}

void HostedShow::run(const StopSignals& stop)
{
    HostedThreads& threads = HostedThreads::instance();
    loop_.watch(stop.fd(), [this, &stop] {
        if (stop.take())
            loop_.quit();
    });
    loop_.watch(threads.fd(), [&threads] { threads.processMessages(); });
    loop_.watch(window_.connectionFd(), [this] { followWindow(); });
    loop_.setBeforeWait([this] { followWindow(); });
    loop_.run();
}

void HostedShow::followWindow()
{
    const X11Surface::Changes changes = surface_.followWindow();
    if (changes.destroyed) {
        loop_.quit();
        return;
    }
    if (changes.mapChanged)
        followMapState();
    surface_.paintPending();
}

void HostedShow::followMapState()
{
    // Unmapped, the timer is held and a running transition pauses where it is.
    const bool mapped = window_.isMapped();
    TCustomPicShow& show = surface_.picShow();
    timer_.setHeld(!mapped);
    if (!mapped && show.Busy())
        show.SetManual(true);
    if (mapped && show.Manual())
        show.SetManual(false);
    if (mapped)
        controller_.activated();
}

int runHostedShow(const HostRequest& request, ShowEnvironment environment)
{
    // Before anything that takes time: a host may end the saver while it starts.
    const StopSignals stop;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        reportLine(std::string("cannot connect to the X server ") + (name ? name : "(DISPLAY is not set)"));
        return 1;
    }
    // A picture that takes long to decode does not hold the end: the show stops waiting
    // for it and leaves it.
    environment.ending = [&stop] { return stop.pending(); };
    try {
        X11Surface window(display.get(), chooseHostWindow(request, std::getenv("XSCREENSAVER_WINDOW"), display.get()));
        HostedShow(window, std::move(environment)).run(stop);
    } catch (const std::exception& error) {
        reportLine(error.what());
        return 1;
    }
    return 0;
}

} // namespace vistrel
