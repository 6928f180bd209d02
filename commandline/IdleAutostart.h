#pragma once

#include <ostream>
#include <string>

namespace vistrel {

// --enable-idle-start (`enable`) writes the idle start's autostart entry to `file`
// ($XDG_CONFIG_HOME/autostart/vistrel-idle.desktop), creating its folder, and
// --disable-idle-start removes it. Says what it did on `out`, a failure in one line on
// `err`; returns the exit code.
int SetIdleStart(bool enable, const std::string& programPath, const std::string& file, std::ostream& out,
                 std::ostream& err);

} // namespace vistrel
