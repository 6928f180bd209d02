/*
 * Brings up mutter and two message buses as uid 65534, then talks to them by running busctl as
 * that user. The constructor's order matters: children inherit the environment set first, the
 * buses write their addresses to files, and only once those are read can the mocks be started and
 * called. Failures end up as text in error_, which is what ready() looks at.
 */
#include "tests/e2e/Gnome.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vistrel::test {

namespace {

namespace fs = std::filesystem;

// Gives an empty string while the file is missing or still empty, which the constructor's polling
// takes as "not yet".
std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

// setpriv executes the command in its own place, so the pid a ChildProcess holds stays that of the
// command.
std::vector<std::string> Gnome::asNobody(std::vector<std::string> argv)
{
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return argv;
}

Gnome::Gnome() : dir_("mutter")
{
    if (!dir_.error().empty()) {
        error_ = dir_.error();
        return;
    }
    const fs::path runtime = dir_.runtime();
    setenv("HOME", dir_.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    setenv("XDG_SESSION_ID", "c1", 1);
    unsetenv("DISPLAY");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The session bus comes with mutter; the other stands in for the system bus.
    const fs::path sessionFile = dir_.path() / "session-bus", systemFile = dir_.path() / "system-bus";
    // dbus-run-session gives the bus address only to its child, so the shell writes it to the file
    // passed as $0 before becoming mutter.
    processes_.push_back(std::make_unique<ChildProcess>(
        asNobody({"env", "MUTTER_DEBUG_RESET_IDLETIME=1", "dbus-run-session", "--", "sh", "-c",
                  "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$0\"; exec mutter --headless --wayland --no-x11 "
                  "--virtual-monitor 1920x1080",
                  sessionFile.string()}),
        ""));
    processes_.push_back(std::make_unique<ChildProcess>(
        asNobody({"sh", "-c", "exec dbus-daemon --session --nofork --print-address > \"$0\"", systemFile.string()}),
        ""));
    // Also ends as soon as the first process exits, to spare the full 20 s; `up` alone therefore
    // doesn't prove a start, and the addresses are looked at again.
    const bool up = waitFor(
        [&] {
            sessionBus_ = firstLine(sessionFile);
            systemBus_ = firstLine(systemFile);
            return (!sessionBus_.empty() && !systemBus_.empty() && fs::exists(runtime / "wayland-0")) ||
                   !processes_.front()->running();
        },
        20000);
    if (!up || sessionBus_.empty() || systemBus_.empty()) {
        error_ = "mutter did not start: " + processes_.front()->errorOutput();
        return;
    }
    // startProcess fills in this variable only where it is absent, so the real address reaches the
    // programs started from here on.
    setenv("DBUS_SESSION_BUS_ADDRESS", sessionBus_.c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus_.c_str(), 1);
    mock({"--template", "gnome_screensaver"}, "org.gnome.ScreenSaver");
    mock({"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager"},
         "org.gnome.SessionManager");
    mock({"--system", "--template", "logind"}, "org.freedesktop.login1");
    if (!ready())
        return;
    if (!call(systemBus_, {"org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Mock",
                           "AddSession", "ssusb", "c1", "seat0", "65534", "nobody", "true"}))
        error_ = "logind's mock took no session";
    // This mock starts without a template, so IsInhibited exists only once it is added here.
    setInhibited(false);
}

Gnome::~Gnome()
{
    processes_.clear();
}

void Gnome::mock(const std::vector<std::string>& arguments, const std::string& service)
{
    // Debian's python, which has python3-dbusmock, whatever else is first on the path.
    std::vector<std::string> argv{"sh", "-c", "exec \"$@\" > /dev/null", "sh", "/usr/bin/python3", "-m", "dbusmock"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    processes_.push_back(std::make_unique<ChildProcess>(asNobody(argv), ""));
    const std::string& bus = arguments.front() == "--system" ? systemBus_ : sessionBus_;
    // GetNameOwner fails until the service owns its name, so the mock can be called once this
    // returns.
    if (!waitFor([&] { return call(bus, {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         "GetNameOwner", "s", service}); },
                 20000))
        error_ = "no mock of " + service + ": " + processes_.back()->errorOutput();
}

bool Gnome::call(const std::string& bus, const std::vector<std::string>& arguments) const
{
    // Quiet: a test waits for a service by calling it until it answers.
    std::vector<std::string> argv{"sh", "-c", "exec \"$@\" 2>/dev/null", "sh", "busctl", "--quiet", "--address=" + bus,
                                  "call"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runTool(asNobody(argv)) == 0;
}

// mutter accepts this call only because the constructor started it with
// MUTTER_DEBUG_RESET_IDLETIME set.
bool Gnome::resetIdleTime() const
{
    return call(sessionBus_, {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                              "org.gnome.Mutter.IdleMonitor", "ResetIdletime"});
}

// Defines the mock's method anew with a Python body. While inhibited, the answer depends on the
// flags asked about: 8 or 12 gives true, 4 gives false.
void Gnome::setInhibited(bool inhibited) const
{
    call(sessionBus_, {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.freedesktop.DBus.Mock",
                       "AddMethod", "sssss", "org.gnome.SessionManager", "IsInhibited", "u", "b",
                       inhibited ? "ret = (args[0] & 8) != 0" : "ret = False"});
}

// The object path exists only after the constructor's AddSession for "c1".
void Gnome::setLockedHint(bool locked) const
{
    call(systemBus_, {"org.freedesktop.login1", "/org/freedesktop/login1/session/c1",
                      "org.freedesktop.login1.Session", "SetLockedHint", "b", locked ? "true" : "false"});
}

void Gnome::setShieldActive(bool active) const
{
    call(sessionBus_, {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "SetActive", "b",
                       active ? "true" : "false"});
}

} // namespace vistrel::test
