#pragma once

#include <optional>
#include <string>

namespace vistrel {

// Why the program's windows cannot open, in one line, or nothing when they can: Qt
// would abort the program without a display to connect to. Nothing to check when Qt
// is told to use a platform other than X11.
std::optional<std::string> DisplayUnavailable();

} // namespace vistrel
