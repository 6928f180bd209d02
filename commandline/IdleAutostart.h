#pragma once

#include <ostream>
#include <string>

namespace vistrel {

// The XDG autostart entry that starts the idle watch (`PROGRAM --idle`) when the user
// logs in to a desktop session; the program's path quoted as desktop entries want it.
std::string IdleAutostartEntry(const std::string& programPath);

// --enable-idle-start (`enable`) writes the entry to `file`
// ($XDG_CONFIG_HOME/autostart/vistrel-idle.desktop), creating its folder, and
// --disable-idle-start removes it. Says what it did on `out`, a failure in one line on
// `err`; returns the exit code.
int SetIdleStart(bool enable, const std::string& programPath, const std::string& file, std::ostream& out,
                 std::ostream& err);

} // namespace vistrel
