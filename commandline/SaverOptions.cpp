/*
 * Turns command-line arguments into a SaverOptions by way of one table, kOptions, which also
 * supplies the help text and the option descriptions. readOptions walks the arguments, looks each
 * one up, fetches its value and calls the row's function. That function either writes a field of
 * SaverOptions directly or queues a change to ShowSettings in its overrides. Values are checked
 * during this walk, so a bad one fails before any queued change is run. ParseSaverOptions and
 * ParseSwitchOptions share the walk and then decide, from the groups seen, which options may stand
 * together.
 */
#include "commandline/SaverOptions.h"

#include "platform/files/IntegerText.h"
#include "settings/IdleSettings.h"
#include "settings/PhotoOptions.h"
#include "settings/ShowSettings.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vistrel {

namespace {

// Decides which options may stand together, not where help prints them. --x11, for example, is in
// Show, so --version refuses it while --print-settings accepts it. Heading rows carry Show too,
// but findOption skips them, so their group has no effect.
enum class Group { Show, Host, Idle, Action };

// A row of kOptions. The function is a plain pointer, so the lambdas in the table cannot capture
// anything; what they need comes in through the three parameters.
struct Option {
    std::string_view name;
    // Compared as a whole argument, and its value can come only from the next argument, since
    // split cuts at "=" only after a double dash.
    std::string_view alias;     // the single-dash form some hosts use
    // Does more than label the help: readOptions takes a value for the option exactly when this is
    // not empty.
    std::string_view value;     // what the value is called; empty: the option takes none
    // Shown in the help and the descriptions but not enforced from here. The row's function passes
    // its own range to number(), so the two have to be changed together.
    std::optional<IntegerRange> range; // the numbers the value takes
    Group group;
    // `name` is the option as typed, possibly the alias, so that errors quote what the user wrote.
    // `value` is empty for an option that takes none.
    void (*apply)(SaverOptions& options, std::string_view name, const std::string& value);
    std::string_view help;
};

// Queues a change instead of making it, because the ShowSettings it will work on are not at hand
// during parsing. A change must therefore own what it captures and not refer to the arguments.
void setting(SaverOptions& options, ShowOverrides::Change change)
{
    options.overrides.add(std::move(change));
}

// A number as the settings file's integer keys take it, within `range`.
std::int32_t number(std::string_view name, const std::string& value, IntegerRange range)
{
    // Text that is no integer and an integer outside the range end in the same error, which is why
    // the message states the range.
    const std::optional<std::int32_t> parsed = ParseInt32(value, HexPrefixes::DollarAndX);
    if (!parsed || !range.contains(*parsed))
        throw OptionError(std::string(name) + ": '" + value + "' is not a number from " + RangeText(range));
    return *parsed;
}

// Refuses an empty name, as "--bundle=" gives; whether the file or folder exists is not checked
// here. The result refers to the caller's string, so a row has to copy it, as the init-captures
// below do.
const std::string& path(std::string_view name, const std::string& value)
{
    if (value.empty())
        throw OptionError(std::string(name) + ": the name is empty");
    return value;
}

// 0 to 15, or -1 for any other character. colour() tests for the -1 before it calculates with the
// result.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// RRGGBB (or #RRGGBB) as the settings file's colour: red + 256 × green + 65536 × blue.
std::int32_t colour(std::string_view name, const std::string& value)
{
    // Drops at most one "#"; a second one stays among the digits and fails the check below.
    const std::string_view digits = std::string_view(value).substr(value.starts_with('#') ? 1 : 0);
    // Length and digits are both checked before the sum: channel() indexes up to position 5
    // without a test, and a -1 from hexDigit would silently give a wrong colour.
    const bool valid = digits.size() == 6 && std::ranges::all_of(digits, [](char c) { return hexDigit(c) >= 0; });
    if (!valid)
        throw OptionError(std::string(name) + ": '" + value + "' is not a colour RRGGBB of six hexadecimal digits");
    // The two digits from `at` on as 0 to 255. For "FF8000" the channels are 255, 128 and 0, so
    // the result is 255 + 256 × 128 + 0 = 33023. The largest, "FFFFFF", is 16777215 and fits the
    // 32-bit result.
    auto channel = [&](std::size_t at) { return hexDigit(digits[at]) * 16 + hexDigit(digits[at + 1]); };
    return channel(0) + 256 * channel(2) + 65536 * channel(4);
}

// One of the names `parse` knows.
template <typename Parse>
auto named(std::string_view name, const std::string& value, Parse parse, const std::string& names)
{
    // `parse` has to return something that tests false for an unknown name and otherwise
    // dereferences to the value. The plain `auto` return type copies that value, so nothing refers
    // to the local `parsed`.
    const auto parsed = parse(value);
    if (!parsed)
        throw OptionError(std::string(name) + ": '" + value + "' is not one of " + names);
    return *parsed;
}

// The first style of a sequence: the one after TxStyle.
constexpr IntegerRange kFirstStyle{SettingRanges::TxStyle.low + 1, SettingRanges::TxStyle.high};

// One row per option; a row without a name is a heading of the help text.
const Option kOptions[] = {
    {"", "", "", std::nullopt, Group::Show, nullptr, "Pictures:"},
    {"--bundle", "", "FILE", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         o.bundle = path(n, v);
         // Without this, a UseDirPic from the settings file or an earlier --image-dir would stay
         // on. A later --image-dir turns it on again but leaves o.bundle set.
         setting(o, [](ShowSettings& s) { s.useDirPic = false; });
     },
     "the pictures of another bundle, or of an archive file"},
    {"--image-dir", "", "DIR", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // The capture calls path() now, while the arguments are read, so an empty name is
         // reported as a command-line error and not when the change runs. The rows below that
         // capture number(), named() or colour() rely on the same order.
         setting(o, [dir = path(n, v)](ShowSettings& s) {
             s.useDirPic = true;
             s.dirPic = dir;
         });
     },
     "the pictures of a folder (UseDirPic, DirPic)"},
    {"--recursive", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // Sets the flag alone; it does not switch the show to a folder, which takes useDirPic.
         setting(o, [](ShowSettings& s) { s.dirRecursive = true; });
     },
     "a folder's subfolders too (DirRecursive)"},
    {"--no-recursive", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.dirRecursive = false; });
     },
     "the folder alone"},
    {"--shuffle", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // Writes the older flag and the order together so that they agree; --no-shuffle does the
         // same with false and Random.
         setting(o, [](ShowSettings& s) {
             s.dirShuffle = true;
             s.order = PictureOrder::Shuffle;
         });
     },
     "every picture once per round (DirShuffle; --order shuffle)"},
    {"--no-shuffle", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) {
             s.dirShuffle = false;
             s.order = PictureOrder::Random;
         });
     },
     "each picture drawn at random (--order random)"},
    {"--order", "", "MODE", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // Writes the order alone, so dirShuffle keeps the value it had.
         setting(o, [order = named(n, v, parsePictureOrder, pictureOrderNames())](ShowSettings& s) { s.order = order; });
     },
     "random, shuffle, name, date or on-this-day (Order)"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "Timing:"},
    {"--timer", "", "MS", SettingRanges::TxTimer, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [ms = number(n, v, SettingRanges::TxTimer)](ShowSettings& s) { s.txTimer = ms; });
     },
     "pause between transitions (TxTimer)"},
    {"--step", "", "N", SettingRanges::TxStep, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [step = number(n, v, SettingRanges::TxStep)](ShowSettings& s) { s.txStep = step; });
     },
     "progress per frame in percent (TxStep)"},
    {"--delay", "", "MS", SettingRanges::TxDelay, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [ms = number(n, v, SettingRanges::TxDelay)](ShowSettings& s) { s.txDelay = ms; });
     },
     "milliseconds per frame (TxDelay)"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "Transition styles:"},
    {"--random", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // fixedStyle is cleared here because an earlier --style on the same line may have set it.
         // txTurnStyle is left as it was.
         setting(o, [](ShowSettings& s) {
             s.txRandomStyle = true;
             s.fixedStyle.reset();
         });
     },
     "a style at random for every transition (TxRandomStyle)"},
    {"--sequence", "", "N", kFirstStyle, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [first = number(n, v, kFirstStyle)](ShowSettings& s) {
             s.txRandomStyle = false;
             s.txTurnStyle = true;
             // kFirstStyle starts one above the low end of TxStyle, so the subtraction stays
             // within that range. "--sequence 5" stores 4, and the sequence then begins with style
             // 5.
             s.txStyle = first - 1; // the style before the first one
             s.fixedStyle.reset();
         });
     },
     "the styles in order from style N (TxTurnStyle)"},
    {"--style", "", "N", SettingRanges::Style, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // The cast comes after the range check, so no value is cut off as long as
         // SettingRanges::Style stays within 0 to 255.
         setting(o, [style = std::uint8_t(number(n, v, SettingRanges::Style))](ShowSettings& s) {
             s.txRandomStyle = false;
             s.txTurnStyle = false;
             s.fixedStyle = style;
         });
     },
     "every transition in style N"},
    {"--custom", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // Switches off all three ways of choosing a style that the rows above switch on, so none
         // of them survives from the settings file or from earlier on the line.
         setting(o, [](ShowSettings& s) {
             s.txRandomStyle = false;
             s.txTurnStyle = false;
             s.fixedStyle.reset();
         });
     },
     "no transition: each picture at once, with its progress (style 0)"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "Look:"},
    {"--fit", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.autoSize = true; });
     },
     "each picture fitted to the screen (AutoSize)"},
    {"--natural", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.autoSize = false; });
     },
     "each picture at its own size"},
    {"--clear", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.txClearOldImage = true; });
     },
     "every transition starts from the background (TxClearOldImage)"},
    {"--keep-old", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.txClearOldImage = false; });
     },
     "every transition starts from the picture shown"},
    {"--background-colour", "", "RRGGBB", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [c = colour(n, v)](ShowSettings& s) { s.bkColor = c; });
     },
     "the colour under and around the pictures (BkColor)"},
    {"--background", "", "FILE", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // useBkDesk is cleared as well, since an earlier --desktop-background sets both flags and
         // would otherwise leave the desktop selected beside the file.
         setting(o, [file = path(n, v)](ShowSettings& s) {
             s.useBkBmp = true;
             s.useBkDesk = false;
             s.bkBmp = file;
         });
     },
     "a picture file as background (UseBkBmp, BkBmp)"},
    {"--desktop-background", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // Needs both flags; bkBmp keeps its file name.
         setting(o, [](ShowSettings& s) {
             s.useBkBmp = true;
             s.useBkDesk = true;
         });
     },
     "the desktop as background, in a window of its own (UseBkDesk)"},
    {"--no-background", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // Leaves useBkDesk and bkBmp as they were.
         setting(o, [](ShowSettings& s) { s.useBkBmp = false; });
     },
     "the background colour alone"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "Photos:"},
    {"--caption", "", "FIELDS", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // Parsed here and not through named(), because the value is a list and the error has to
         // say so. An unparsable list is refused as a whole.
         const std::optional<std::vector<CaptionField>> fields = parseCaptionFields(v);
         if (!fields)
             throw OptionError(std::string(n) + ": '" + v + "' is not a comma list of " + captionFieldNames());
         setting(o, [fields = *fields](ShowSettings& s) { s.caption = fields; });
     },
     "a caption of date, place, description, name, title (Caption)"},
    {"--no-caption", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         // An empty field list stands for no caption, so there is no separate on/off flag to keep
         // in step.
         setting(o, [](ShowSettings& s) { s.caption.clear(); });
     },
     "no caption"},
    {"--caption-position", "", "CORNER", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [at = named(n, v, parseCaptionPosition, captionPositionNames())](ShowSettings& s) {
             s.captionPosition = at;
         });
     },
     "bottom-left, bottom-right, top-left or top-right (CaptionPosition)"},
    {"--fill", "", "MODE", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [fill = named(n, v, parseFillMode, fillModeNames())](ShowSettings& s) { s.fill = fill; });
     },
     "a fitted picture: letterbox, crop, blur or auto (Fill)"},
    {"--max-crop", "", "PCT", SettingRanges::MaxCrop, Group::Show,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         setting(o, [pct = number(n, v, SettingRanges::MaxCrop)](ShowSettings& s) { s.maxCrop = pct; });
     },
     "auto crops when it cuts at most PCT % of a picture (MaxCrop)"},
    {"--pair-portraits", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.pairPortraits = true; });
     },
     "two portrait pictures side by side on a landscape screen (PairPortraits)"},
    {"--no-pair-portraits", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.pairPortraits = false; });
     },
     "one picture at a time"},
    {"--same-picture", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.samePicture = true; });
     },
     "every monitor the same picture at the same time (SamePicture)"},
    {"--no-same-picture", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) {
         setting(o, [](ShowSettings& s) { s.samePicture = false; });
     },
     "each monitor a picture of its own"},
    {"", "", "", std::nullopt, Group::Show, nullptr, "In a window of its own:"},
    {"--x11", "", "", std::nullopt, Group::Show,
     [](SaverOptions& o, std::string_view, const std::string&) { o.x11 = true; },
     "through X11 (XWayland) even in a Wayland session"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "In a screen-saver host's window:"},
    {"--root", "-root", "", std::nullopt, Group::Host,
     [](SaverOptions& o, std::string_view, const std::string&) { o.host.root = true; },
     "the window in $XSCREENSAVER_WINDOW, else the root window"},
    {"--window-id", "-window-id", "ID", std::nullopt, Group::Host,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // parseWindowId reports a bad ID as std::invalid_argument; it is turned into OptionError
         // so that callers find the same type as for other bad values. The name is passed along
         // for the text of the message.
         try {
             o.host.windowId = parseWindowId(v, n);
         } catch (const std::invalid_argument& error) {
             throw OptionError(error.what());
         }
     },
     "the window ID, hexadecimal with 0x or decimal"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "Other:"},
    {"--help", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::Help; },
     "this text"},
    {"--version", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::Version; },
     "the program's version"},
    {"--print-settings", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::PrintSettings; },
     "the settings as the show would use them, options applied"},
    {"--configure", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::Configure; },
     "the settings dialog, which writes the settings file"},
    {"--register-xscreensaver", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::RegisterXScreenSaver; },
     "add the saver to XScreenSaver's list in ~/.xscreensaver"},
    {"--unregister-xscreensaver", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::UnregisterXScreenSaver; },
     "take it off that list again"},

    {"", "", "", std::nullopt, Group::Show, nullptr, "In a Wayland session:"},
    {"--idle", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::WatchIdle; },
     "watch the session and start the show when it has been idle"},
    {"--idle-after", "", "MINUTES", std::nullopt, Group::Idle,
     [](SaverOptions& o, std::string_view n, const std::string& v) {
         // Stored first and tested in place; on failure the throw discards the whole SaverOptions
         // being built, so the unset value is never returned. The limits in the message are
         // written out by hand and have to follow ParseIdleMinutes.
         o.idleAfter = ParseIdleMinutes(v);
         if (!o.idleAfter)
             throw OptionError(std::string(n) + ": '" + v + "' is not a number of minutes above 0 and up to 1440");
     },
     "with --idle: the idle time before the show, fractions allowed (IdleAfter)"},
    {"--enable-idle-start", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::EnableIdleStart; },
     "start --idle at every login (~/.config/autostart/vistrel-idle.desktop)"},
    {"--disable-idle-start", "", "", std::nullopt, Group::Action,
     [](SaverOptions& o, std::string_view, const std::string&) { o.action = SaverAction::DisableIdleStart; },
     "no longer start it at login"},
};

// Matches whole names, with no abbreviations. The pointer refers to the static table, so it stays
// valid and nobody has to free it.
const Option* findOption(std::string_view name)
{
    for (const Option& option : kOptions)
        if (!option.name.empty() && (name == option.name || name == option.alias))
            return &option;
    return nullptr;
}

// An argument as its name and, for "--name=value", the value.
std::pair<std::string_view, std::optional<std::string>> split(std::string_view argument)
{
    // Cuts at the first "=", so "--image-dir=/a=b" gives "--image-dir" and "/a=b". "--bundle="
    // gives an empty value, which is not the same as no value: the next argument is then left
    // alone. The returned name is a view into `argument`.
    const std::size_t equals = argument.find('=');
    // A single-dash argument stays whole, so "-window-id=5" is looked up as it stands and is an
    // unknown option; "-window-id 5" works.
    if (!argument.starts_with("--") || equals == std::string_view::npos)
        return {argument, std::nullopt};
    return {argument.substr(0, equals), std::string(argument.substr(equals + 1))};
}

std::string combined(std::string_view first, std::string_view second)
{
    return std::string(first) + " cannot be combined with " + std::string(second);
}

// The option's help, with its range before the settings key it names: "pause between
// transitions, 0 to 2147483647 (TxTimer)".
std::string helpLine(const Option& option)
{
    std::string help(option.help);
    if (option.range) {
        // The settings key counts only when the help ends with ")". "every transition in style N"
        // has none, so its range goes at the very end; rfind picks the last parenthesis when there
        // are several.
        const std::size_t key = help.ends_with(')') ? help.rfind(" (") : std::string::npos;
        help.insert(key == std::string::npos ? help.size() : key, ", " + RangeText(*option.range));
    }
    return help;
}

} // namespace

std::string RangeText(IntegerRange range)
{
    return std::to_string(range.low) + " to " + std::to_string(range.high);
}

// Heading rows are left out. The views point to the table's string literals, so the descriptions
// may be kept for as long as the program runs.
std::vector<OptionDescription> SaverOptionDescriptions()
{
    std::vector<OptionDescription> descriptions;
    for (const Option& option : kOptions)
        if (!option.name.empty())
            descriptions.push_back({option.name, option.alias, option.value, option.range});
    return descriptions;
}

// Looks at the first argument alone. A misspelt "--" option counts too, so that it can be refused
// as an option. The two single-dash names are repeated from the table's aliases; a new alias has
// to be added here as well.
bool IsOptionCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    const std::string& first = arguments.front();
    return first.starts_with("--") || first == "-root" || first == "-window-id";
}

namespace {

// Options read, with the first of each group named for the errors.
struct ReadOptions {
    SaverOptions options;
    // Names as typed, empty while the group has not been seen. They are views into the arguments
    // given to readOptions, so a ReadOptions must not outlive those.
    std::string_view actionName, showName, hostName, idleName;
};

// Reads `arguments` as options; with `othersIgnored`, arguments that are no option
// ("--" anything) and no option's value are passed over rather than refused.
ReadOptions readOptions(const std::vector<std::string>& arguments, bool othersIgnored)
{
    ReadOptions read;
    // Hosts check a saver with --help: it answers whatever else the line holds.
    if (std::ranges::find(arguments, "--help") != arguments.end()) {
        read.options.action = SaverAction::Help;
        return read;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // After a switch, "-root" is passed over while "--root" is read, for ParseSwitchOptions to
        // refuse. The value of an option does not come past this test, as it is consumed together
        // with its option.
        if (othersIgnored && !arguments[i].starts_with("--"))
            continue;
        const auto [name, inlineValue] = split(arguments[i]);
        const Option* option = findOption(name);
        if (!option)
            throw OptionError(name.starts_with('-') ? "unknown option " + std::string(name)
                                                    : "unexpected argument '" + std::string(name) + "'");
        std::string value;
        // Tests whether "=" was there, not whether text follows it, so "--fit=" is refused as
        // well.
        if (option->value.empty() && inlineValue)
            throw OptionError(std::string(name) + " takes no value");
        if (!option->value.empty()) {
            if (!inlineValue && i + 1 >= arguments.size())
                throw OptionError(std::string(name) + " needs a value " + std::string(option->value));
            // Stepping `i` here keeps the value from being read as an option in the next round.
            // The next argument is taken whatever it looks like: "--bundle --fit" names a file
            // "--fit".
            value = inlineValue ? *inlineValue : arguments[++i];
        }
        // A reference to the group's slot, so the assignment below is remembered for later options
        // and for the callers' checks.
        std::string_view& first = option->group == Group::Action ? read.actionName
                                  : option->group == Group::Host ? read.hostName
                                  : option->group == Group::Idle ? read.idleName : read.showName;
        // The same action twice is harmless, but "--idle --version" gives "--idle cannot be
        // combined with --version". Without this the later action would silently replace the
        // first.
        if (option->group == Group::Action && !first.empty() && first != name)
            throw OptionError(combined(first, name));
        if (first.empty())
            first = name;
        // Called in the order of the command line, which is what makes the later of two
        // conflicting options win.
        option->apply(read.options, name, value);
    }
    return read;
}

} // namespace

// The combinations are checked after all arguments have been read, so their order does not matter:
// "--idle-after 5 --idle" is as good as the reverse.
SaverOptions ParseSaverOptions(const std::vector<std::string>& arguments)
{
    const ReadOptions read = readOptions(arguments, false);
    if (!read.idleName.empty() && read.options.action != SaverAction::WatchIdle)
        throw OptionError(std::string(read.idleName) + " goes with --idle only");
    // Holds for --print-settings too; its exception below covers the Show group alone.
    if (!read.actionName.empty() && !read.hostName.empty())
        throw OptionError(combined(read.actionName, read.hostName));
    // "--print-settings --fit" passes, "--version --fit" is refused.
    if (!read.actionName.empty() && !read.showName.empty() && read.options.action != SaverAction::PrintSettings)
        throw OptionError(combined(read.actionName, read.showName));
    return read.options;
}

// Reads leniently first and then refuses by group. Unknown "--" options and bad values still raise
// OptionError from readOptions, even after a switch that takes no options.
SaverOptions ParseSwitchOptions(const std::vector<std::string>& arguments, std::string_view switchName, bool show)
{
    const ReadOptions read = readOptions(arguments, true);
    if (read.options.action == SaverAction::Help)
        return read.options;
    // With `show` set, the Show group's name is replaced by an empty one and so passes: "/s --fit"
    // is accepted, while "/c --fit" gives "--fit cannot be combined with /c". Actions and the
    // host's options are refused with either value of `show`.
    for (const std::string_view name : {read.actionName, read.hostName, read.idleName, show ? "" : read.showName})
        if (!name.empty())
            throw OptionError(combined(name, switchName));
    return read.options;
}

// Built from kOptions in table order, so a new row appears here by itself; the usage lines and the
// closing text are fixed and have to be kept up by hand.
std::string SaverHelp(std::string_view programName)
{
    const std::string program(programName);
    std::string text = "usage: " + program + " [OPTION...]\n"
                       "       " + program + " /s [OPTION...] | /c | /p HANDLE | /a\n"
                       "The picture show, in a window of its own or in a screen-saver host's window.\n"
                       "Options change the settings file's values for this run only.\n";
    for (const Option& option : kOptions) {
        if (option.name.empty()) {
            text += "\n" + std::string(option.help) + "\n";
            continue;
        }
        std::string left = "  " + std::string(option.name);
        if (!option.value.empty())
            left += " " + std::string(option.value);
        // The placeholder is repeated after the alias, as in "--window-id ID, -window-id ID".
        if (!option.alias.empty())
            left += ", " + std::string(option.alias) + (option.value.empty() ? "" : " " + std::string(option.value));
        // Help starts at column 30, or two spaces after a longer left part. "  --timer MS" is 12
        // characters and is padded to 30; "  --window-id ID, -window-id ID" is 31 and becomes 33,
        // so name and help never run together.
        left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
        text += left + helpLine(option) + "\n";
    }
    text += "\nWith no option: the configuration (/c). /s: the show, with the options of its pictures,\n"
            "timing, styles and look. /p HANDLE: the preview. /a: nothing.\n";
    return text;
}

} // namespace vistrel
