/*
 * Tests the desktop entry that starts the idle watcher at login, and the setting for how long to
 * wait. SetIdleStart gets the path of the entry and both output streams from the test, so
 * everything happens in a temporary folder and the messages can be read back.
 */
#include "commandline/IdleAutostart.h"
#include "platform/files/IniDocument.h"
#include "settings/IdleSettings.h"
#include "settings/IdleStart.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

TEST(IdleAutostart, EnableWritesTheEntryAndItsFolderDisableRemovesIt)
{
    test::TempDir dir;
    // Neither config nor autostart exists yet, so enabling has to create both.
    const std::string file = dir.file("config/autostart/vistrel-idle.desktop");
    std::ostringstream out, err;
    ASSERT_EQ(SetIdleStart(true, "/usr/libexec/xscreensaver/vistrel", file, out, err), 0) << err.str();
    const std::string entry = test::ReadText(file);
    // The line breaks on both sides make this match a whole line, not the beginning of a longer
    // command.
    EXPECT_NE(entry.find("\nExec=/usr/libexec/xscreensaver/vistrel --idle\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << entry;
    // Enabling again rewrites the same entry.
    EXPECT_EQ(SetIdleStart(true, "/usr/libexec/xscreensaver/vistrel", file, out, err), 0);
    EXPECT_EQ(test::ReadText(file), entry);

    EXPECT_EQ(SetIdleStart(false, "/usr/libexec/xscreensaver/vistrel", file, out, err), 0);
    EXPECT_FALSE(fs::exists(file));
    // Off already: said, and no failure.
    std::ostringstream again;
    EXPECT_EQ(SetIdleStart(false, "/usr/libexec/xscreensaver/vistrel", file, again, err), 0);
    EXPECT_NE(again.str().find("is not there"), std::string::npos) << again.str();
    // All the calls above share err, so this shows that none of them complained, including the one
    // that found nothing to remove.
    EXPECT_EQ(err.str(), "");
}

TEST(IdleAutostart, AFolderThatCannotBeWrittenIsOneLineOnStandardError)
{
    test::TempDir dir;
    const std::string file = dir.file("blocker/autostart/vistrel-idle.desktop");
    // A plain file stands where a folder is needed. This fails for root as well, which a folder
    // without write permission would not.
    test::WriteText(dir.file("blocker"), "a file where the folder would be");
    std::ostringstream out, err;
    EXPECT_EQ(SetIdleStart(true, "/p/vistrel", file, out, err), 1);
    EXPECT_EQ(err.str().rfind("vistrel: ", 0), 0u) << err.str();
    // The first line break is the last character, so the message is exactly one line.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

TEST(IdleAutostart, ProgramPathsAreQuotedAsDesktopEntriesWantThem)
{
    // The dollar sign ends up behind two backslashes in the file: one level is undone when the
    // entry's string is read, the other when the quoted argument is. A percent sign is doubled
    // because a single one starts a field code in Exec.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/vistrel/vistrel", "Exec=/opt/vistrel/vistrel --idle\n"},
        {"/home/a b/show.scr", "Exec=\"/home/a b/show.scr\" --idle\n"},
        {"/home/a$b/x", "Exec=\"/home/a\\\\$b/x\" --idle\n"},
        {"/home/50%/x", "Exec=\"/home/50%%/x\" --idle\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(IdleAutostartEntry(c.path).find(c.exec), std::string::npos) << IdleAutostartEntry(c.path);
}

TEST(IdleSettings, IdleAfterIsMinutesWithFractionsAndDefaultsToThree)
{
    // Zero, negative numbers, words and 99999 fall back to 3 minutes just as a missing key does.
    const struct {
        const char* file;
        double minutes;
    } cases[] = {
        {"", 3}, {"IdleAfter=0.1\n", 0.1}, {"IdleAfter=10\n", 10}, {"IdleAfter=0\n", 3},
        {"IdleAfter=-2\n", 3}, {"IdleAfter=soon\n", 3}, {"IdleAfter=99999\n", 3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReadIdleAfter(IniDocument(std::string("[Setup]\n") + c.file)), c.minutes) << c.file;
}

} // namespace
} // namespace vistrel
