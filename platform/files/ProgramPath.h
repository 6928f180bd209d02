#pragma once

#include <string>

namespace vistrel {

// The full path of the running executable (from /proc/self/exe).
std::string ProgramPath();

// The settings file beside an executable, named after it: the folder, then the file
// name without its last four characters (dot and three-letter extension, as in
// "pictures.scr") and ".ini". A name without such an extension keeps its whole name
// ("vistrel" gives "vistrel.ini").
std::string SettingsPathFor(const std::string& programPath);

// SettingsPathFor(ProgramPath()).
std::string SettingsPath();

} // namespace vistrel
