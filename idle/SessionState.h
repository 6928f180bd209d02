#pragma once

#include "idle/SessionBus.h"

#include <memory>

namespace vistrel {

// What may keep the show from starting, asked of the desktop when it matters: a locked
// session (logind's LockedHint, GNOME's screen shield) and GNOME's idle inhibitors (a
// video, a presentation). A service that is not there says nothing against the show.
class SessionState {
public:
    SessionState();
    ~SessionState();

    bool locked();
    bool idleInhibited();

private:
    std::unique_ptr<SessionBus> session_;
    std::unique_ptr<SessionBus> system_;
    std::string loginSession_; // logind's object of this session; empty: not known
};

} // namespace vistrel
