/*
 * Switches the idle start on or off and turns the outcome into one line of text and an exit code:
 * 0 when done, 1 when a std::exception was caught.
 */
#include "commandline/IdleAutostart.h"

#include "settings/IdleStart.h"

#include <exception>

namespace vistrel {

int SetIdleStart(bool enable, const std::string& programPath, const std::string& file, std::ostream& out,
                 std::ostream& err)
{
    try {
        if (enable) {
            EnableIdleStart(programPath, file);
            out << "wrote " << file << ": the show starts when the Wayland session has been idle, from the next login\n";
        } else if (DisableIdleStart(file)) {
            out << "removed " << file << ": the show no longer starts on idle, from the next login\n";
        } else {
            // A false return counts as success, so disabling twice in a row still exits with 0.
            out << file << " is not there: the idle start is off already\n";
        }
        return 0;
    } catch (const std::exception& error) {
        err << "vistrel: " << error.what() << '\n';
        return 1;
    }
}

} // namespace vistrel
