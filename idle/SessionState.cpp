/*
 * Answers two questions, whether the session is locked and whether something inhibits idle, by
 * asking desktop services over D-Bus. The constructor opens both buses and settles the logind
 * session path once; the answers themselves are fetched anew on every call. A bus or service that
 * gives no answer counts as "no", so a desktop without it can still have a show.
 */
#include "idle/SessionState.h"

#include <cstdlib>

namespace vistrel {

namespace {

// org.gnome.SessionManager's inhibit flag for "idle".
constexpr std::uint32_t kInhibitIdle = 8;

} // namespace

SessionState::SessionState()
    : session_(SessionBus::open(SessionBus::Kind::Session)), system_(SessionBus::open(SessionBus::Kind::System))
{
    if (!system_)
        return;
    // The session logind started us in; without its id, the one of our process.
    const char* id = std::getenv("XDG_SESSION_ID");
    std::optional<std::string> path;
    if (id && *id)
        path = system_->callPathWithString("org.freedesktop.login1", "/org/freedesktop/login1",
                                           "org.freedesktop.login1.Manager", "GetSession", id);
    // When system_ is null this stays unset, which does no harm because locked tests system_
    // before using the path.
    loginSession_ = path.value_or("/org/freedesktop/login1/session/auto");
}

SessionState::~SessionState() = default;

bool SessionState::locked()
{
    // Either service is enough: if LockedHint is false or missing, GNOME's screen saver is still
    // asked.
    if (system_ && system_->boolProperty("org.freedesktop.login1", loginSession_.c_str(),
                                         "org.freedesktop.login1.Session", "LockedHint").value_or(false))
        return true;
    return session_ && session_->callBool("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver",
                                          "GetActive").value_or(false);
}

bool SessionState::idleInhibited()
{
    return session_ && session_->callBoolWithUint("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                                  "org.gnome.SessionManager", "IsInhibited", kInhibitIdle)
                           .value_or(false);
}

} // namespace vistrel
