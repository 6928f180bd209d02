#pragma once

#include "platform/x11/HostWindow.h"
#include "show/ShowEnvironment.h"

namespace vistrel {

// The show inside a window a screen-saver host gives it (--root, --window-id), without
// Qt: the show's controller on an X11 surface, driven by a poll loop over the X
// connection, the engine's posted work and the stop signals. It draws only into that
// window and leaves input to the host. Failures go to standard error, one line each,
// and the show goes on; `environment`'s report and desktop capture are replaced
// accordingly (a host's window never shows the desktop: under a locker that would put
// the user's screen on the lock screen).
//
// Returns 0 when SIGTERM or SIGINT arrives or the window is destroyed, 1 when the show
// cannot start (no display, no such window, a window it cannot draw into).
int runHostedShow(const HostRequest& request, ShowEnvironment environment);

} // namespace vistrel
