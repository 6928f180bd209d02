#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vistrel {

// The list of savers in an XScreenSaver resource file: the "programs:" resource, one
// entry per line ("[-] [visual:] ["label"] command args \n\"), the lines joined by a
// backslash at their end. Edits touch only the saver's own line, so the rest of the
// file stays byte for byte as it was.
class XScreenSaverList {
public:
    // The text with a line running `command` --root added at the top of the list, or
    // nothing when an entry runs `command` already (enabled or not). A text without a
    // list gets `defaultList` (the "*programs:" resource of XScreenSaver's app-defaults,
    // empty for none) as its list, appended at its end.
    static std::optional<std::string> added(std::string_view text, std::string_view defaultList,
                                            std::string_view command);
    // The text without the entries that run `command`, or nothing when there is none.
    static std::optional<std::string> removed(std::string_view text, std::string_view command);
};

// --register-xscreensaver (`add`) and --unregister-xscreensaver: adds the saver at
// `programPath` to the list in `userFile` (~/.xscreensaver; a missing one starts from
// the list in `appDefaultsFile`) or takes it off, writing the file atomically. The
// command is the program's name where it is installed among XScreenSaver's savers, its
// full path elsewhere. Says what it did on `out`, a failure in one line on `err`;
// returns the exit code.
int RegisterWithXScreenSaver(bool add, const std::string& programPath, const std::string& userFile,
                             const std::string& appDefaultsFile, std::ostream& out, std::ostream& err);

} // namespace vistrel
