/*
 * Checks how a wallpaper request turns into desktop commands, how a command is run, and how
 * registry values are kept in a file. The wallpaper tests hand DesktopWallpaper a FakeRunner,
 * which records each command line and answers from its sets of names, so what is compared is
 * mainly the list of calls in their order. When the desktop's own tool is missing or fails, feh is
 * the fallback. The CommandRunner test starts a real program, and the RegistryStore tests work in
 * temporary folders.
 */
#include "platform/ui/DesktopWallpaper.h"
#include "platform/files/RegistryStore.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace vistrel {
namespace {

using Call = std::vector<std::string>; // program, then its arguments

// Records the calls instead of running anything; the listed programs are "installed"
// and those in `failing` exit with 1.
class FakeRunner : public CommandRunner {
public:
    std::set<std::string> installed;
    std::set<std::string> failing;
    std::string xfconfListing;
    std::vector<Call> calls;

    bool isAvailable(const std::string& program) const override { return installed.count(program) != 0; }

    Result run(const std::string& program, const std::vector<std::string>& arguments) override
    {
        // Recorded before the check for an installed program, so a test also sees an attempt to
        // run a missing one.
        Call call{program};
        call.insert(call.end(), arguments.begin(), arguments.end());
        calls.push_back(call);
        if (!installed.count(program))
            return {};
        // The program is compared first, so back() is reached only for xfconf-query, which must
        // then have at least one argument.
        const bool listing = program == "xfconf-query" && arguments.back() == "-l";
        // A failing program still counts as started: it differs from a missing one by its exit
        // code of 1.
        return {true, failing.count(program) ? 1 : 0, listing ? xfconfListing : ""};
    }
};

TEST(DesktopFamily, ComesFromTheSessionVariables)
{
    struct Case {
        std::string current, session;
        DesktopFamily expected;
    };
    // The session name decides only when the current desktop is empty: "KDE" with "gnome" is
    // Other, but "" with "xfce" is Xfce. One matching entry of a colon-separated list is enough,
    // as in "ubuntu:GNOME".
    const Case cases[] = {
        {"GNOME", "", DesktopFamily::Gnome},
        {"ubuntu:GNOME", "", DesktopFamily::Gnome},
        {"Budgie:GNOME", "", DesktopFamily::Gnome},
        {"X-Cinnamon", "", DesktopFamily::Cinnamon},
        {"MATE", "", DesktopFamily::Mate},
        {"XFCE", "", DesktopFamily::Xfce},
        {"KDE", "gnome", DesktopFamily::Other},
        {"", "xfce", DesktopFamily::Xfce},
        {"", "", DesktopFamily::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopFamilyFrom(c.current, c.session), c.expected) << c.current << "/" << c.session;
}

TEST(DesktopWallpaper, GnomeGetsTheFileUriAndThePictureOption)
{
    struct Case {
        WallpaperPlacement placement;
        std::string option;
    };
    for (const Case& c : {Case{WallpaperPlacement::Centered, "'centered'"}, Case{WallpaperPlacement::Tiled, "'wallpaper'"},
                          Case{WallpaperPlacement::Stretched, "'stretched'"},
                          Case{WallpaperPlacement::AtPosition, "'centered'"}}) {
        FakeRunner runner;
        // feh is there as well, so an unwanted fallback after a successful gsettings would show as
        // an extra call.
        runner.installed = {"gsettings", "feh"};
        EXPECT_TRUE(DesktopWallpaper(runner, DesktopFamily::Gnome).apply("/home/u/it's here/W.bmp", c.placement));
        // Two escapings meet here: the space becomes %20 for the URI, and the apostrophe gets a
        // backslash because gsettings parses the value as a quoted string.
        const std::string uri = "'file:///home/u/it\\'s%20here/W.bmp'";
        EXPECT_EQ(runner.calls,
                  (std::vector<Call>{
                      {"gsettings", "set", "org.gnome.desktop.background", "picture-options", c.option},
                      {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri},
                      {"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri}}));
    }
}

TEST(DesktopWallpaper, MateTakesThePlainPath)
{
    FakeRunner runner;
    runner.installed = {"gsettings"};
    EXPECT_TRUE(DesktopWallpaper(runner, DesktopFamily::Mate).apply("/w/W.bmp", WallpaperPlacement::Stretched));
    // Unlike GNOME, the path goes in without a file scheme or percent escapes, and there is no
    // second key for a dark style.
    EXPECT_EQ(runner.calls, (std::vector<Call>{
                                {"gsettings", "set", "org.mate.background", "picture-options", "'stretched'"},
                                {"gsettings", "set", "org.mate.background", "picture-filename", "'/w/W.bmp'"}}));
}

TEST(DesktopWallpaper, XfceSetsEveryMonitorItLists)
{
    FakeRunner runner;
    runner.installed = {"xfconf-query"};
    // Three properties but only two backdrops: color-style lies beside a last-image already
    // listed. With the listing itself that makes five calls.
    runner.xfconfListing = "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                           "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                           "/backdrop/screen0/monitoreDP/workspace0/last-image\n";
    EXPECT_TRUE(DesktopWallpaper(runner, DesktopFamily::Xfce).apply("/w/W.bmp", WallpaperPlacement::Tiled));
    const std::string a = "/backdrop/screen0/monitorHDMI-1/workspace0/";
    const std::string b = "/backdrop/screen0/monitoreDP/workspace0/";
    EXPECT_EQ(runner.calls,
              (std::vector<Call>{{"xfconf-query", "-c", "xfce4-desktop", "-l"},
                                 {"xfconf-query", "-c", "xfce4-desktop", "-p", a + "image-style", "-s", "2"},
                                 {"xfconf-query", "-c", "xfce4-desktop", "-p", a + "last-image", "-s", "/w/W.bmp"},
                                 {"xfconf-query", "-c", "xfce4-desktop", "-p", b + "image-style", "-s", "2"},
                                 {"xfconf-query", "-c", "xfce4-desktop", "-p", b + "last-image", "-s", "/w/W.bmp"}}));
}

TEST(DesktopWallpaper, FallsBackToFehAndFailsWithoutAnyTool)
{
    struct Case {
        DesktopFamily family;
        std::set<std::string> installed, failing;
        bool applied;
        std::size_t fehCalls;
    };
    // With gsettings installed but failing, feh must still be tried. A failing feh is called once
    // and the whole request then fails.
    const Case cases[] = {
        {DesktopFamily::Other, {"feh", "gsettings"}, {}, true, 1},
        {DesktopFamily::Gnome, {"feh"}, {}, true, 1},              // no gsettings
        {DesktopFamily::Gnome, {"feh", "gsettings"}, {"gsettings"}, true, 1},
        {DesktopFamily::Xfce, {"feh"}, {}, true, 1},
        {DesktopFamily::Other, {}, {}, false, 0},
        {DesktopFamily::Gnome, {"gsettings"}, {"gsettings"}, false, 0},
        {DesktopFamily::Other, {"feh"}, {"feh"}, false, 1},
    };
    for (const Case& c : cases) {
        FakeRunner runner;
        runner.installed = c.installed;
        runner.failing = c.failing;
        EXPECT_EQ(DesktopWallpaper(runner, c.family).apply("/w/W.bmp", WallpaperPlacement::Tiled), c.applied);
        std::size_t feh = 0;
        // Only feh's calls are counted, since a failed gsettings attempt may stand before them in
        // the list.
        for (const Call& call : runner.calls) {
            if (call[0] == "feh") {
                EXPECT_EQ(call, (Call{"feh", "--bg-tile", "/w/W.bmp"}));
                ++feh;
            }
        }
        EXPECT_EQ(feh, c.fehCalls) << int(c.family);
    }
}

TEST(CommandRunner, PassesArgumentsUnchangedWithoutAShell)
{
    CommandRunner runner;
    ASSERT_TRUE(runner.isAvailable("printf"));
    // printf reuses its format for each further argument, so every argument comes out followed by
    // a bar. A shell would have run the substitution, ended the command at the semicolon and
    // dropped the quotes.
    const CommandRunner::Result r = runner.run("printf", {"%s|", "a b", "$(echo x);*", "'q'"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "a b|$(echo x);*|'q'|");
    EXPECT_FALSE(runner.isAvailable("no-such-program-here"));
    EXPECT_FALSE(runner.run("no-such-program-here", {}).started);
}

TEST(RegistryStore, KeepsValuesPerKeyPathAndCreatesItsFolder)
{
    test::TempDir dir;
    RegistryStore store(dir.file("a/b/registry.ini"));
    EXPECT_EQ(store.readString("Control Panel\\Desktop", "Wallpaper"), std::nullopt);

    store.writeString("Control Panel\\Desktop", "Wallpaper", "/w/W.bmp");
    // The same value name under another key must not replace the first one.
    store.writeString("Control Panel\\Colors", "Wallpaper", "other");
    store.writeString("Control Panel\\Desktop", "TileWallpaper", "");

    EXPECT_EQ(store.readString("Control Panel\\Desktop", "Wallpaper"), "/w/W.bmp");
    // Key paths and value names are found whatever their case.
    EXPECT_EQ(store.readString("control panel\\desktop", "wallpaper"), "/w/W.bmp");
    EXPECT_EQ(store.readString("Control Panel\\Colors", "Wallpaper"), "other");
    // A stored empty string is a value, unlike one never written, which reads as nullopt.
    EXPECT_EQ(store.readString("Control Panel\\Desktop", "TileWallpaper"), "");
    EXPECT_EQ(store.readString("Control Panel\\Desktop", "WallpaperStyle"), std::nullopt);
}

TEST(RegistryStore, ReportsAFolderThatCannotBeMade)
{
    test::TempDir dir;
    // An ordinary file now has the name that the store needs for its folder.
    test::WriteText(dir.file("file"), "x");
    RegistryStore store(dir.file("file/registry.ini"));
    EXPECT_ANY_THROW(store.writeString("K", "V", "1"));
}

} // namespace
} // namespace vistrel
