#pragma once

#include <string>

namespace vistrel {

// The idle start of Wayland sessions is an XDG autostart entry that starts the idle
// watch (`PROGRAM --idle`) when the user logs in; it is on while the entry exists.

// $XDG_CONFIG_HOME/autostart/vistrel-idle.desktop, by default under ~/.config.
std::string IdleStartFile();

// The entry, the program's path quoted as desktop entries want it.
std::string IdleAutostartEntry(const std::string& programPath);

bool IdleStartEnabled(const std::string& file);

// Writes the entry to `file`, creating its folder. Raises what failed, naming the file.
void EnableIdleStart(const std::string& programPath, const std::string& file);

// Removes `file`; false when it was not there. Raises what failed, naming the file.
bool DisableIdleStart(const std::string& file);

} // namespace vistrel
