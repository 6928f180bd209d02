#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vistrel {

// The saver as XScreenSaver's list names it.
struct ListedSaver {
    std::string path;    // the program's file: an entry that runs it is ours, whatever its arguments
    std::string command; // what a new entry runs (before --root)
};

// The list of savers in an XScreenSaver resource file: the "programs:" resource, one
// entry per line ("[-] [visual:] ["label"] command args \n\"), the lines joined by a
// backslash at their end. Edits touch only the saver's own line and the backslash
// before it, in the file's own line breaks, so the rest of the file stays byte for byte
// as it was, and removing undoes adding.
class XScreenSaverList {
public:
    // The text with a line running the saver --root added at the end of the list, so
    // that "selected:" still counts to the same saver; nothing when an entry runs it
    // already (enabled or not). A text without a list gets `defaultList` (the
    // "*programs:" resource of XScreenSaver's app-defaults, empty for none) as its
    // list, appended at its end, so that no saver of the system's disappears.
    static std::optional<std::string> added(std::string_view text, std::string_view defaultList,
                                            const ListedSaver& saver);
    // The text without the entries that run the saver, and without the list when what
    // is left of it is the copy of `defaultList` that adding appended; nothing when
    // there is no entry of the saver.
    static std::optional<std::string> removed(std::string_view text, std::string_view defaultList,
                                              const ListedSaver& saver);
};

// --register-xscreensaver (`add`) and --unregister-xscreensaver: adds the saver at
// `programPath` to the list in `userFile` (~/.xscreensaver; a missing one starts from
// the list in `appDefaultsFile`) or takes it off, writing the file atomically (and
// removing it when nothing else is left in it). The command is the program's name where
// it is installed among XScreenSaver's savers, its full path elsewhere. Says what it
// did on `out`, a failure in one line on `err`; returns the exit code.
int RegisterWithXScreenSaver(bool add, const std::string& programPath, const std::string& userFile,
                             const std::string& appDefaultsFile, std::ostream& out, std::ostream& err);

} // namespace vistrel
