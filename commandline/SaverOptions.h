#pragma once

#include "platform/x11/HostWindow.h"
#include "settings/SettingRanges.h"
#include "settings/ShowOverrides.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// What a command line of options asks the program to do.
enum class SaverAction {
    Show,                       // the show: hosted with --root or --window-id, else its own window
    Help,
    Version,
    PrintSettings,
    Configure,                  // the settings dialog alone
    RegisterXScreenSaver,
    UnregisterXScreenSaver,
    WatchIdle,                  // the idle watch of a Wayland session, which starts the show
    EnableIdleStart,            // the idle watch from every login on (an XDG autostart entry)
    DisableIdleStart,
};

// The saver's options: what hosts and users give beside the screen-saver switches.
struct SaverOptions {
    SaverAction action = SaverAction::Show;
    HostRequest host;
    std::string bundle;         // --bundle: the archive to show; empty: the program's own
    bool x11 = false;           // --x11: the show's own window through X11 even in a Wayland session
    std::optional<double> idleAfter; // --idle-after: minutes; unset: the settings file's IdleAfter
    ShowOverrides overrides;
};

// A bad command line; the text names the option and says what is wrong, in one line.
struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether the first argument begins a command line of options ("--" anything, or the
// hosts' single-dash "-root" and "-window-id") rather than a screen-saver switch.
bool IsOptionCommandLine(const std::vector<std::string>& arguments);

// Reads the arguments after the program's name. "--help" anywhere wins over everything
// else. Every value is checked as the settings file's keys take it, and options are
// applied in the order given (a later one of two that set the same thing wins).
// Raises OptionError for an unknown option, a missing or bad value, an argument that is
// no option, and an action combined with anything but itself (--print-settings takes
// the settings' options, --idle takes --idle-after).
SaverOptions ParseSaverOptions(const std::vector<std::string>& arguments);

// Reads the arguments after a screen-saver switch (`switchName`, as given): those that
// begin with "--" are options, read as above with their values; the others are ignored,
// as they always were. Only the show (`show` set) takes options, those of the show's
// settings and --bundle; --help answers anywhere. Raises OptionError as above, and for
// an option the switch does not take.
SaverOptions ParseSwitchOptions(const std::vector<std::string>& arguments, std::string_view switchName, bool show);

// The text --help prints: the usage and every option, one line each.
std::string SaverHelp(std::string_view programName);

// An option as --help and the man page name it.
struct OptionDescription {
    std::string_view name;
    std::string_view alias;            // the hosts' single-dash form, or empty
    std::string_view value;            // what its value is called, empty for none
    std::optional<IntegerRange> range; // the numbers the value takes
};

// Every option, in the order of --help.
std::vector<OptionDescription> SaverOptionDescriptions();

// "LOW to HIGH", as --help, the errors and the man page give a range.
std::string RangeText(IntegerRange range);

} // namespace vistrel
