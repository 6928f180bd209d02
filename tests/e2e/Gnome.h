#pragma once

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/NobodysFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vistrel::test {

// GNOME's compositor headless (mutter 43, one virtual monitor of 1920 × 1080) on a session
// bus of its own, with the desktop services it lacks mocked by python3-dbusmock: GNOME's
// screen shield (org.gnome.ScreenSaver) and session manager (org.gnome.SessionManager) on
// the session bus, logind with session "c1" on a bus standing in for the system bus.
// Everything runs as the user nobody, whose buses only that user may use: run what talks
// to them through asNobody. The test process's environment points at them.
class Gnome {
public:
    Gnome();
    ~Gnome();
    Gnome(const Gnome&) = delete;
    Gnome& operator=(const Gnome&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // `argv` run as the user nobody, with this session's environment.
    static std::vector<std::string> asNobody(std::vector<std::string> argv);

    // The user was active just now: the idle time starts again from 0.
    bool resetIdleTime() const;
    void setInhibited(bool inhibited) const;
    void setLockedHint(bool locked) const;
    void setShieldActive(bool active) const;

private:
    bool call(const std::string& bus, const std::vector<std::string>& arguments) const;
    void mock(const std::vector<std::string>& arguments, const std::string& service);

    NobodysFolder dir_; // first: it goes after the programs run in it
    std::vector<std::unique_ptr<ChildProcess>> processes_;
    std::string sessionBus_, systemBus_;
    std::string error_;
};

} // namespace vistrel::test
