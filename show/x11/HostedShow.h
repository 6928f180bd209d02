#pragma once

#include "platform/x11/HostWindow.h"
#include "show/ShowController.h"
#include "show/ShowEnvironment.h"
#include "show/x11/HostedSurface.h"
#include "show/x11/PollLoop.h"
#include "show/x11/PollTimer.h"

namespace vistrel {

class StopSignals;
class X11Surface;

// The show inside a window a screen-saver host gives it, without Qt: the show's
// controller on an X11 surface, driven by a poll loop over the X connection, the
// engine's posted work and the stop signals. It draws only into that window and leaves
// input to the host; unmapped, it draws nothing and waits. Failures go to standard
// error, one line each, and the show goes on; the environment's report and desktop
// capture are replaced accordingly (a host's window never shows the desktop: under a
// locker that would put the user's screen on the lock screen).
class HostedShow {
public:
    // Creates the show in `window` (its settings, archive and first picture).
    HostedShow(X11Surface& window, ShowEnvironment environment);
    HostedShow(const HostedShow&) = delete;
    HostedShow& operator=(const HostedShow&) = delete;

    TCustomPicShow& picShow() { return surface_.picShow(); }
    // Runs the show until a stop signal, quit() or the window's end.
    void run(const StopSignals& stop);
    void quit() { loop_.quit(); }

private:
    void followWindow();
    void followMapState();

    X11Surface& window_;
    PollTimer timer_;
    PollLoop loop_{timer_};
    HostedSurface surface_;
    ShowController controller_;
};

// `vistrel --root` and `--window-id ID`: the show in the window chooseHostWindow picks.
// Returns 0 when SIGTERM or SIGINT arrives or the window is destroyed, 1 when the show
// cannot start (no display, no such window, a window it cannot draw into).
int runHostedShow(const HostRequest& request, ShowEnvironment environment);

} // namespace vistrel
