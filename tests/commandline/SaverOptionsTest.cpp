/*
 * Tests the saver's command line from the parsed options to the settings they produce.
 * ParseSaverOptions reads a line made of options, ParseSwitchOptions reads what follows a switch
 * such as /s, and IsOptionCommandLine tells the two kinds apart. Options that change settings are
 * collected as overrides and applied on top of the settings file; the rest choose a bundle, a host
 * window or an action. Further tests hold the option table, the help text and the man page against
 * each other, so a new option has to be added to all of them.
 */
#include "commandline/SaverOptions.h"
#include "platform/files/IniDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace vistrel {
namespace {

using Args = std::vector<std::string>;

// The settings a file holding `file` gives once the options of `args` apply, printed
// with a line break in front so every line can be looked for whole.
std::string Effective(const Args& args, const std::string& file = "")
{
    ShowSettings settings = ReadShowSettings(IniDocument("[Setup]\n" + file));
    // Applied after the file has been read, which is what lets an option win over a key in the
    // file.
    ParseSaverOptions(args).overrides.applyTo(settings);
    std::ostringstream out;
    out << '\n';
    PrintShowSettings(out, settings);
    return out.str();
}

TEST(SaverOptions, EachOptionSetsItsKeysOverTheFile)
{
    // Has the folder and its two switches on, so that the options which turn them off have
    // something to change.
    const std::string folderOn = "UseDirPic=1\nDirPic=/file\nDirRecursive=1\nDirShuffle=1\n";
    struct Case {
        Args args;
        std::string file;
        std::string lines;
    };
    // Where a file is given, it mostly holds the opposite value, so that a option without effect
    // would show. Sequences count from 1 on the command line and from 0 in TxStyle, so 127 becomes
    // 126. Colours are stored with red in the lowest byte: FF0000 gives 255, and 0080ff gives
    // 0xFF8000, which is 16744448. A field named twice in a caption is kept once.
    const Case cases[] = {
        {{"--image-dir", "/p"}, "", "UseDirPic=1\nDirPic=/p\n"},
        {{"--image-dir=/p q"}, "", "UseDirPic=1\nDirPic=/p q\n"},
        {{"--bundle", "/b"}, folderOn, "UseDirPic=0\n"},
        {{"--recursive"}, "UseDirPic=1\n", "DirRecursive=1\n"},
        {{"--no-recursive"}, folderOn, "DirRecursive=0\n"},
        {{"--shuffle"}, "UseDirPic=1\n", "DirShuffle=1\n"},
        {{"--no-shuffle"}, folderOn, "DirShuffle=0\n"},
        {{"--timer", "3000"}, "", "TxTimer=3000\n"},
        {{"--timer", "0x1388"}, "", "TxTimer=5000\n"}, // the forms the file takes
        {{"--timer", "0"}, "", "TxTimer=0\n"},
        {{"--timer", "2147483647"}, "", "TxTimer=2147483647\n"},
        {{"--step", "1"}, "", "TxStep=1\n"},
        {{"--step", "100"}, "", "TxStep=100\n"},
        {{"--delay", "0"}, "TxDelay=50\n", "TxDelay=0\n"},
        {{"--delay", "65535"}, "", "TxDelay=65535\n"},
        {{"--random"}, "TxRandomStyle=0\n", "TxRandomStyle=1\n"},
        {{"--sequence", "1"}, "TxStyle=50\n", "TxStyle=0\n"},
        {{"--sequence", "127"}, "", "TxStyle=126\nTxStep=4\nTxDelay=20\nTxRandomStyle=0\nTxTurnStyle=1\n"},
        {{"--custom"}, "", "TxRandomStyle=0\nTxTurnStyle=0\n"},
        {{"--style", "0"}, "", "TxRandomStyle=0\nTxTurnStyle=0\n"},
        {{"--style", "127"}, "", "; every transition in style 127\n"},
        {{"--fit"}, "", "AutoSize=1\n"},
        {{"--natural"}, "AutoSize=1\n", "AutoSize=0\n"},
        {{"--clear"}, "TxClearOldImage=0\n", "TxClearOldImage=1\n"},
        {{"--keep-old"}, "", "TxClearOldImage=0\n"},
        {{"--background-colour", "FF0000"}, "", "BkColor=255\n"},
        {{"--background-colour", "#0080ff"}, "", "BkColor=16744448\n"},
        {{"--background", "/bg.jpg"}, "", "UseBkBmp=1\nUseBkDesk=0\nBkBmp=/bg.jpg\n"},
        {{"--desktop-background"}, "UseBkBmp=0\n", "UseBkBmp=1\nUseBkDesk=1\n"},
        {{"--no-background"}, "", "UseBkBmp=0\n"},
        // The later of two wins.
        {{"--timer", "1", "--timer=2"}, "", "TxTimer=2\n"},
        {{"--style", "9", "--random"}, "TxRandomStyle=0\n", "TxRandomStyle=1\n"},
        {{"--background", "/bg.jpg", "--no-background"}, "", "UseBkBmp=0\n"},
        // The photo settings.
        {{"--caption", "date, place,date"}, "", "Caption=date,place\n"},
        {{"--no-caption"}, "Caption=name\n", "Caption=\n"},
        {{"--caption-position", "top-right"}, "", "CaptionPosition=top-right\n"},
        {{"--fill", "blur"}, "Fill=crop\n", "Fill=blur\n"},
        {{"--max-crop", "30"}, "", "MaxCrop=30\n"},
        {{"--pair-portraits"}, "", "PairPortraits=1\n"},
        {{"--no-pair-portraits"}, "PairPortraits=1\n", "PairPortraits=0\n"},
        {{"--same-picture"}, "", "SamePicture=1\n"},
        {{"--order", "on-this-day"}, "", "Order=on-this-day\n"},
        {{"--shuffle"}, "Order=name\n", "Order=shuffle\n"},
        {{"--order", "date", "--no-shuffle"}, "", "Order=random\n"},
        {{"--shuffle", "--order", "name"}, "", "Order=name\n"},
        {{}, "UseDirPic=1\nDirShuffle=1\n", "Order=shuffle\n"},
        {{"--fill", "crop"}, "", "; AutoSize is off"},
    };
    for (const Case& c : cases) {
        const std::string effective = Effective(c.args, c.file);
        // The line break in front ties the match to the start of a line, and the one that ends
        // most of the expected texts ties it to the end, so TxTimer=3 would not pass for
        // TxTimer=3000. Several lines have to follow each other directly in the printed order.
        EXPECT_NE(effective.find("\n" + c.lines), std::string::npos) << (c.args.empty() ? c.file : c.args[0]) << effective;
    }
    // A later choice of transitions also cancels --style, which prints a remark starting with ";
    // every" instead of a key. The table above looks for text that is there; these three lines
    // check that the remark is gone.
    EXPECT_EQ(Effective({"--style", "9", "--random"}).find("; every"), std::string::npos);
    EXPECT_EQ(Effective({"--style", "9", "--custom"}).find("; every"), std::string::npos);
    EXPECT_EQ(Effective({"--style", "9", "--sequence", "3"}).find("; every"), std::string::npos);
}

TEST(SaverOptions, BundleHostsAndActions)
{
    EXPECT_EQ(ParseSaverOptions({"--bundle", "/b/x"}).bundle, "/b/x");
    // Hosts pass this option with one dash or two, and both spellings must mean the same.
    for (const Args& args : {Args{"--root"}, Args{"-root"}}) {
        const SaverOptions o = ParseSaverOptions(args);
        EXPECT_TRUE(o.host.root) << args[0];
        EXPECT_FALSE(o.host.windowId) << args[0];
        EXPECT_EQ(o.action, SaverAction::Show);
    }
    // 0x1a00003 and 27262979 are the same window, once in hexadecimal and once in decimal.
    EXPECT_EQ(ParseSaverOptions({"--window-id", "0x1a00003"}).host.windowId, WindowId(0x1a00003));
    EXPECT_EQ(ParseSaverOptions({"-window-id", "27262979", "--timer", "5"}).host.windowId, WindowId(27262979));
    EXPECT_FALSE(ParseSaverOptions({"--timer", "5"}).overrides.empty());
    // Naming a host changes no setting, so the overrides stay empty.
    EXPECT_TRUE(ParseSaverOptions({"--root"}).overrides.empty());

    // Help wins even over an unknown option and a bad value earlier on the line. Printing the
    // settings goes together with options that change them, and the same action given twice is no
    // conflict.
    const struct {
        Args args;
        SaverAction action;
    } actions[] = {
        {{"--help"}, SaverAction::Help},
        {{"--bogus", "--timer", "x", "--help"}, SaverAction::Help},
        {{"--version"}, SaverAction::Version},
        {{"--print-settings"}, SaverAction::PrintSettings},
        {{"--print-settings", "--timer", "5", "--fit"}, SaverAction::PrintSettings},
        {{"--configure"}, SaverAction::Configure},
        {{"--configure", "--configure"}, SaverAction::Configure},
        {{"--register-xscreensaver"}, SaverAction::RegisterXScreenSaver},
        {{"--unregister-xscreensaver"}, SaverAction::UnregisterXScreenSaver},
        {{"--fit"}, SaverAction::Show},
    };
    for (const auto& c : actions)
        EXPECT_EQ(ParseSaverOptions(c.args).action, c.action) << c.args[0];
}

TEST(SaverOptions, BadCommandLinesAreOneLineNamingTheOption)
{
    // Each message is the beginning of what is expected, so long lists need not be repeated in
    // full. Numbers are tried just outside their range, such as 2147483648, one more than a signed
    // 32-bit number holds. Option names are case-sensitive, and a message repeats the spelling
    // that was typed, -root or --root. In a conflict the action is named first, wherever it stood;
    // of two actions, the earlier one is.
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--"}, "unknown option --"},
        {{"--Timer", "5"}, "unknown option --Timer"},
        {{"--timer"}, "--timer needs a value MS"},
        {{"--fit", "--bundle"}, "--bundle needs a value FILE"},
        {{"--timer", "abc"}, "--timer: 'abc' is not a number from 0 to 2147483647"},
        {{"--timer", "-1"}, "--timer: '-1' is not a number from 0 to 2147483647"},
        {{"--timer", "2147483648"}, "--timer: '2147483648' is not a number"},
        {{"--timer", ""}, "--timer: '' is not a number"},
        {{"--step", "0"}, "--step: '0' is not a number from 1 to 100"},
        {{"--step", "101"}, "--step: '101' is not a number from 1 to 100"},
        {{"--delay", "65536"}, "--delay: '65536' is not a number from 0 to 65535"},
        {{"--delay", "-1"}, "--delay: '-1' is not a number from 0 to 65535"},
        {{"--sequence", "0"}, "--sequence: '0' is not a number from 1 to 127"},
        {{"--sequence", "128"}, "--sequence: '128' is not a number from 1 to 127"},
        {{"--style", "128"}, "--style: '128' is not a number from 0 to 127"},
        {{"--style", "-1"}, "--style: '-1' is not a number from 0 to 127"},
        {{"--background-colour", "12345"}, "--background-colour: '12345' is not a colour RRGGBB"},
        {{"--background-colour", "GG0000"}, "--background-colour: 'GG0000' is not a colour RRGGBB"},
        {{"--background-colour", "0x12345"}, "--background-colour: '0x12345' is not a colour RRGGBB"},
        {{"--image-dir", ""}, "--image-dir: the name is empty"},
        {{"--bundle="}, "--bundle: the name is empty"},
        {{"--background", ""}, "--background: the name is empty"},
        {{"--fill", "stretch"}, "--fill: 'stretch' is not one of letterbox|crop|blur|auto"},
        {{"--order", "Date"}, "--order: 'Date' is not one of random|shuffle|name|date|on-this-day"},
        {{"--caption", "date,time"}, "--caption: 'date,time' is not a comma list of date|place|description|name|title"},
        {{"--caption-position", "centre"}, "--caption-position: 'centre' is not one of bottom-left"},
        {{"--max-crop", "101"}, "--max-crop: '101' is not a number from 0 to 100"},
        {{"--window-id", "0"}, "--window-id: \"0\""},
        {{"-window-id", "xyz"}, "-window-id: \"xyz\""},
        {{"--window-id"}, "--window-id needs a value ID"},
        {{"--fit=1"}, "--fit takes no value"},
        {{"--root", "/s"}, "unexpected argument '/s'"},
        {{"--root", "-q"}, "unknown option -q"},
        {{"--configure", "--timer", "5"}, "--configure cannot be combined with --timer"},
        {{"--fit", "--version"}, "--version cannot be combined with --fit"},
        {{"--version", "--configure"}, "--version cannot be combined with --configure"},
        {{"--print-settings", "--root"}, "--print-settings cannot be combined with --root"},
        {{"-root", "--print-settings"}, "--print-settings cannot be combined with -root"},
        {{"--register-xscreensaver", "--unregister-xscreensaver"},
         "--register-xscreensaver cannot be combined with --unregister-xscreensaver"},
    };
    for (const auto& c : cases) {
        try {
            ParseSaverOptions(c.args);
            ADD_FAILURE() << "no error: " << c.args[0];
        } catch (const OptionError& error) {
            const std::string message = error.what();
            // Checks that the message begins with the expected text; the next check keeps it to a
            // single line.
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

// After /s the "--" arguments change the show as they do alone; the rest stays ignored.
TEST(SaverOptions, AfterTheShowSwitch)
{
    // Works like Effective, but parses the arguments as those that follow /s. The file turns the
    // picture folder on.
    auto effective = [](const Args& args) {
        ShowSettings settings = ReadShowSettings(IniDocument("[Setup]\nUseDirPic=1\n"));
        // The last argument tells whether the switch starts the show; with false, as for /c below,
        // options that change the show are refused.
        ParseSwitchOptions(args, "/s", true).overrides.applyTo(settings);
        std::ostringstream out;
        out << '\n';
        PrintShowSettings(out, settings);
        return out.str();
    };
    // Words without two dashes are passed over, and here that includes -root, which is an option
    // when it begins the line. The word after an option that takes a value belongs to that option,
    // so "--x" becomes the folder's name and is not reported as unknown.
    const struct {
        Args args;
        std::string lines;
    } cases[] = {
        {{"--fit"}, "AutoSize=1\n"},
        {{"--image-dir", "/p", "--no-shuffle"}, "UseDirPic=1\nDirPic=/p\nDirRecursive=0\nDirShuffle=0\n"},
        {{"extra", "--timer", "3000", "-q", "x"}, "TxTimer=3000\n"},
        {{"--timer=7", "-root"}, "TxTimer=7\n"},
        {{"--image-dir", "--x"}, "DirPic=--x\n"}, // a value, whatever it begins with
    };
    for (const auto& c : cases) {
        const std::string printed = effective(c.args);
        EXPECT_NE(printed.find("\n" + c.lines), std::string::npos) << c.args[0] << printed;
    }
    EXPECT_EQ(ParseSwitchOptions({"--bundle", "/b"}, "/s", true).bundle, "/b");
    // Plain words after the switch are no error and change nothing.
    EXPECT_TRUE(ParseSwitchOptions({"1234", "x"}, "/s", true).overrides.empty());
    EXPECT_TRUE(ParseSwitchOptions({}, "/c", false).overrides.empty());
    // As without a switch, help is given even if another option is unknown.
    EXPECT_EQ(ParseSwitchOptions({"--bogus", "--help"}, "/c", false).action, SaverAction::Help);

    // The switch is repeated in the message as it was typed, so "-A" stays "-A". Options for a
    // host window or an action are refused after /s, because the switch has already decided both.
    const struct {
        Args args;
        std::string switchName;
        bool show;
        std::string message;
    } bad[] = {
        {{"--bogus-option"}, "/s", true, "unknown option --bogus-option"},
        {{"--timer", "abc"}, "/s", true, "--timer: 'abc' is not a number"},
        {{"x", "--step", "0"}, "/S", true, "--step: '0' is not a number"},
        {{"--timer"}, "/s", true, "--timer needs a value MS"},
        {{"--fit=1"}, "/s", true, "--fit takes no value"},
        {{"--root"}, "/s", true, "--root cannot be combined with /s"},
        {{"--print-settings"}, "/s", true, "--print-settings cannot be combined with /s"},
        {{"--fit"}, "/c", false, "--fit cannot be combined with /c"},
        {{"--bundle", "/b"}, "-A", false, "--bundle cannot be combined with -A"},
    };
    for (const auto& c : bad) {
        try {
            ParseSwitchOptions(c.args, c.switchName, c.show);
            ADD_FAILURE() << "no error: " << c.args[0];
        } catch (const OptionError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(SaverOptions, OnlyLinesOfDoubleDashOptionsAndTheHostsSingleDashOnes)
{
    // The first argument decides: "/s" followed by "--fit" is a switch line, not an option line.
    // With one dash, just the full names -root and -window-id count, so -r and -rootx do not. A
    // bare "--" counts as well, which lets the parser report it as unknown.
    const struct {
        Args args;
        bool options;
    } cases[] = {
        {{"--timer", "5"}, true}, {{"--"}, true},        {{"-root"}, true}, {{"-window-id", "5"}, true},
        {{}, false},              {{"/s", "--fit"}, false}, {{"-A"}, false}, {{"-c"}, false},
        {{"-q"}, false},          {{"-r"}, false},          {{"-rootx"}, false}, {{"root"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOptionCommandLine(c.args), c.options) << (c.args.empty() ? "(none)" : c.args[0]);
}

// The range each option's row gives, which --help and the man page show, is the one
// its value is checked against.
TEST(SaverOptions, EachRangeIsTheOneChecked)
{
    // Goes through the table itself, so an option that gets a range later is tested without a
    // change here.
    for (const OptionDescription& option : SaverOptionDescriptions()) {
        if (!option.range)
            continue;
        const std::string name(option.name);
        const IntegerRange range = *option.range;
        // Both ends belong to the range: for --step these are 1 and 100, while 0 and 101 must be
        // refused below.
        EXPECT_NO_THROW(ParseSaverOptions({name, std::to_string(range.low)})) << name;
        EXPECT_NO_THROW(ParseSaverOptions({name, std::to_string(range.high)})) << name;
        // Computed in 64 bits, because the upper end of --timer is 2147483647 and adding 1 would
        // overflow an int.
        for (const std::int64_t outside : {std::int64_t(range.low) - 1, std::int64_t(range.high) + 1})
            EXPECT_THROW(ParseSaverOptions({name, std::to_string(outside)}), OptionError) << name << ' ' << outside;
        EXPECT_NE(SaverHelp("v").find(", " + RangeText(range)), std::string::npos) << name;
    }
}

// The man page's items ("*--timer* _MS_" and the lines indented under it) name the
// options of the table, with their values and ranges.
TEST(SaverOptions, TheManPageDescribesTheOptionsOfTheTable)
{
    // The path comes from a macro that the build has to define.
    std::ifstream page(VISTREL_MAN_PAGE);
    ASSERT_TRUE(page) << VISTREL_MAN_PAGE;
    struct Item {
        std::string value, text;
    };
    // Maps each option name to its value and description. Names that share a heading are separate
    // entries, and current holds those of the heading read last.
    std::map<std::string, Item> items;
    std::vector<std::string> current;
    for (std::string line; std::getline(page, line);) {
        // A line that starts with a tab continues the description, which is added to every name of
        // the heading, so that an alias has the text too. Joining the lines with blanks lets a
        // range be found even where the page breaks it over two lines.
        if (line.starts_with('\t')) {
            for (const std::string& name : current)
                items[name].text += line.substr(1) + " "; // the paragraph as one line
            continue;
        }
        // Any line without a tab ends the item before it, so text indented further down is not
        // added to the wrong option.
        current.clear();
        if (!line.starts_with("*-"))
            continue;
        // "*--name* _VALUE_, *-alias* _VALUE_"
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, ',');) {
            std::istringstream words(part);
            std::string name, value;
            // Reading by words skips the blank after a comma, and value stays empty for an option
            // that takes none.
            words >> name >> value;
            // Cuts off the markup at both ends: "*--timer*" becomes "--timer", and "_MS_" below
            // becomes "MS".
            name = name.substr(1, name.size() - 2);
            current.push_back(name);
            items[name].value = value.empty() ? "" : value.substr(1, value.size() - 2);
        }
    }
    std::vector<std::string> tableNames;
    for (const OptionDescription& option : SaverOptionDescriptions()) {
        // An option without an alias has an empty one, which is skipped.
        for (const std::string_view name : {option.name, option.alias}) {
            if (name.empty())
                continue;
            tableNames.emplace_back(name);
            const auto item = items.find(std::string(name));
            // Has to be an ASSERT: it leaves the test here, as the lines below use the entry that
            // was found.
            ASSERT_NE(item, items.end()) << name << " is not in the man page";
            EXPECT_EQ(item->second.value, option.value) << name;
            if (option.range) {
                EXPECT_NE(item->second.text.find(RangeText(*option.range)), std::string::npos)
                    << name << " takes " << RangeText(*option.range) << "; the man page says: " << item->second.text;
            }
        }
    }
    // The other direction: an option that was removed from the table must not stay in the man
    // page.
    for (const auto& [name, item] : items)
        EXPECT_NE(std::ranges::find(tableNames, name), tableNames.end()) << name << " is in the man page only";
}

TEST(SaverOptions, HelpListsEveryOption)
{
    const std::string help = SaverHelp("vistrel");
    // Each option is looked for at the start of a line, indented by two blanks and followed by
    // another. The blank behind it keeps a longer name from standing in for a shorter one. The
    // names are written out here instead of being taken from the table, so an option lost from the
    // table is noticed.
    for (const char* option :
         {"--bundle FILE", "--image-dir DIR", "--recursive", "--no-recursive", "--shuffle", "--no-shuffle",
          "--timer MS", "--step N", "--delay MS", "--random", "--sequence N", "--style N", "--custom", "--fit",
          "--natural", "--clear", "--keep-old", "--background-colour RRGGBB", "--background FILE",
          "--desktop-background", "--no-background", "--root, -root", "--window-id ID, -window-id ID", "--help",
          "--version", "--print-settings", "--configure", "--register-xscreensaver",
          "--unregister-xscreensaver", "--caption FIELDS", "--no-caption", "--caption-position CORNER",
          "--fill MODE", "--max-crop PCT", "--pair-portraits", "--no-pair-portraits", "--order MODE",
          "--same-picture", "--no-same-picture"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    EXPECT_EQ(help.rfind("usage: vistrel ", 0), 0u);
}

TEST(SaverOptions, WaylandSessionOptions)
{
    EXPECT_TRUE(ParseSaverOptions({"--x11", "--fit"}).x11);
    EXPECT_FALSE(ParseSaverOptions({"--fit"}).x11);
    EXPECT_EQ(ParseSaverOptions({"--idle"}).action, SaverAction::WatchIdle);
    // Without --idle-after the value stays empty, which is different from any number of minutes.
    EXPECT_FALSE(ParseSaverOptions({"--idle"}).idleAfter);
    EXPECT_EQ(ParseSaverOptions({"--enable-idle-start"}).action, SaverAction::EnableIdleStart);
    EXPECT_EQ(ParseSaverOptions({"--disable-idle-start"}).action, SaverAction::DisableIdleStart);
    // An empty taken means that the value must be refused. The limits are above 0 and up to 1440,
    // the minutes of a day. Forms that common number parsers accept, such as 1e1, nan or a number
    // followed by a blank, are refused too, and so is a decimal comma.
    const struct {
        std::string minutes;
        std::optional<double> taken;
    } cases[] = {
        {"0.1", 0.1}, {"3", 3.0}, {"1440", 1440.0}, {"2.5", 2.5},
        {"0", std::nullopt}, {"-1", std::nullopt}, {"1441", std::nullopt}, {"", std::nullopt},
        {"1e1", std::nullopt}, {"nan", std::nullopt}, {"3 ", std::nullopt}, {"0,5", std::nullopt},
    };
    for (const auto& c : cases) {
        try {
            // Covers both outcomes: if a value that should be refused comes back as a number, it
            // differs from the empty taken and the comparison fails.
            EXPECT_EQ(ParseSaverOptions({"--idle", "--idle-after", c.minutes}).idleAfter, c.taken) << c.minutes;
        } catch (const OptionError& error) {
            // Reached when the value was refused, which is right just for the cases without an
            // expected number.
            EXPECT_FALSE(c.taken) << c.minutes;
            EXPECT_EQ(std::string(error.what()).rfind("--idle-after: '" + c.minutes + "' is not a number of minutes", 0),
                      0u)
                << error.what();
        }
    }
    // The waiting time needs --idle itself; an option that changes the show or one that enables
    // the idle start does not do instead.
    for (const Args& args : {Args{"--idle-after", "1"}, Args{"--fit", "--idle-after", "1"},
                             Args{"--enable-idle-start", "--idle-after", "1"}}) {
        try {
            ParseSaverOptions(args);
            ADD_FAILURE() << "no error: " << args[0];
        } catch (const OptionError& error) {
            EXPECT_STREQ(error.what(), "--idle-after goes with --idle only");
        }
    }
    try {
        // Watching for idleness is an action like --version, so it does not go together with
        // options that change the show.
        ParseSaverOptions({"--idle", "--fit"});
        ADD_FAILURE() << "no error";
    } catch (const OptionError& error) {
        EXPECT_STREQ(error.what(), "--idle cannot be combined with --fit");
    }
    const std::string help = SaverHelp("vistrel");
    // The blank after the name matters here: without it, the line for --idle-after would pass for
    // --idle.
    for (const char* option : {"--x11", "--idle", "--idle-after MINUTES", "--enable-idle-start", "--disable-idle-start"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

} // namespace
} // namespace vistrel
