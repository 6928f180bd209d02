#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// The full path of the running executable (from /proc/self/exe).
std::string ProgramPath();

// Whether the program at `programPath` was installed by a package: it lies under /usr/
// or /opt/, where its user may not write.
bool IsInstalledProgram(std::string_view programPath);

// The settings file beside an executable, named after it: the folder, then the file
// name without its last four characters (dot and three-letter extension, as in
// "pictures.scr") and ".ini". A name without such an extension keeps its whole name
// ("vistrel" gives "vistrel.ini").
std::string SettingsPathBeside(const std::string& programPath);

// The settings file of the program at `programPath`: for an installed program the file
// of that name in the user's ConfigFolder() (even where root could write beside it),
// otherwise the one beside it.
std::string SettingsPathFor(const std::string& programPath);

// SettingsPathFor(ProgramPath()).
std::string SettingsPath();

} // namespace vistrel
