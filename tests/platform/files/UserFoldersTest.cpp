/*
 * Checks how the user's folders and the settings path follow from the environment, the password
 * database and the answer of a helper program. The tests change variables of their own process
 * through ScopedEnv, which puts the old values back at the end of its scope, so one test leaves
 * nothing behind for the next. Small shell scripts in a temporary folder take the helper's place,
 * so the results do not depend on the machine's real picture folder.
 */
#include "platform/files/ProgramPath.h"
#include "platform/files/UserFolders.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <optional>
#include <string>

namespace vistrel {
namespace {

// Sets an environment variable for the life of the object (unset for nothing).
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        // Copied into a string before the variable is changed, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object; the tests pass
    // string literals.
    const char* name_;
    // Nothing if the variable was not set, which the destructor keeps apart from a variable set to
    // an empty string.
    std::optional<std::string> old_;
};

TEST(UserFolders, FollowTheXdgVariablesAndFallBackUnderHome)
{
    struct Case {
        std::optional<std::string> dataHome, configHome;
        std::string windows, config;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "/home/u/.local/share/vistrel/", "/home/u/.config/vistrel/"},
        {"/data", "/conf/", "/data/vistrel/", "/conf/vistrel/"},
        {"", "", "/home/u/.local/share/vistrel/", "/home/u/.config/vistrel/"},
        // Relative values do not count.
        {"rel/data", "rel", "/home/u/.local/share/vistrel/", "/home/u/.config/vistrel/"},
    };
    const ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        // Made inside the loop, so one case's values are undone before the next case sets its own.
        const ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(WindowsFolder(), c.windows);
        EXPECT_EQ(ConfigFolder(), c.config);
        EXPECT_EQ(PictureExtractFolder(), "/home/u/PicTemp/");
    }
}

TEST(UserFolders, WithoutHomeTheHomeFolderComesFromThePasswordDatabase)
{
    // Copied at once, since getpwuid may return static storage that a later call overwrites.
    const std::string passwordHome = std::string(getpwuid(getuid())->pw_dir) + "/";
    const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    // An empty HOME must count the same as one that is not set.
    for (const std::optional<std::string>& home : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const ScopedEnv unset("HOME", home);
        EXPECT_EQ(HomeFolder(), passwordHome);
        EXPECT_EQ(ConfigFolder(), passwordHome + ".config/vistrel/");
    }
}

TEST(SettingsPath, InstalledProgramsKeepTheirSettingsInTheConfigFolder)
{
    struct Case {
        const char* program;
        std::optional<std::string> configHome;
        const char* settings;
    };
    // Only a leading /usr/ or /opt/ counts as installed: /usrlocal and /optional merely start with
    // the same letters, and /srv/usr has the folder further in. An extension is replaced, so
    // my-saver.scr gives my-saver.ini, and a name without one gets .ini added.
    const Case cases[] = {
        {"/usr/libexec/xscreensaver/vistrel", std::nullopt, "/home/u/.config/vistrel/vistrel.ini"},
        {"/usr/local/bin/my-saver.scr", std::nullopt, "/home/u/.config/vistrel/my-saver.ini"},
        {"/opt/pics/show", "/conf", "/conf/vistrel/show.ini"},
        {"/usr/bin/vistrel", "relative", "/home/u/.config/vistrel/vistrel.ini"},
        // Elsewhere, and in folders that only look alike, beside the program.
        {"/home/u/saver", "/conf", "/home/u/saver.ini"},
        {"/usrlocal/saver", std::nullopt, "/usrlocal/saver.ini"},
        {"/srv/usr/saver", std::nullopt, "/srv/usr/saver.ini"},
        {"/optional/saver", std::nullopt, "/optional/saver.ini"},
    };
    const ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(SettingsPathFor(c.program), c.settings) << c.program;
    }
}

// A stand-in for xdg-user-dir that prints `output` and exits with `status`.
std::string FakeUserDir(const test::TempDir& dir, const std::string& output, int status = 0)
{
    const std::string script = dir.file("fake-user-dir");
    // The script fails with 9 unless its first argument is PICTURES, so a wrong call shows up as a
    // missing folder. The output stands in single quotes and must not contain one itself; printf
    // '%s' adds no newline, so a case carries its own.
    test::WriteText(script, "#!/bin/sh\n[ \"$1\" = PICTURES ] || exit 9\nprintf '%s' '" + output
                                + "'\nexit " + std::to_string(status) + "\n");
    // The script is started by its path, which needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

TEST(UserFolders, PicturesFolderIsNoneWhereXdgUserDirAnswersHomeOrFails)
{
    test::TempDir dir;
    struct Case {
        std::string output;
        int status;
        std::string folder;
    };
    // The newline and a closing slash are dropped from a good answer. The home folder itself, a
    // relative path, no output, or a good path with a failing status all give no folder.
    const Case cases[] = {
        {"/home/u/Pictures\n", 0, "/home/u/Pictures"},
        {"/home/u/Bilder/\n", 0, "/home/u/Bilder"},
        {"/home/u\n", 0, ""},
        {"/home/u/\n", 0, ""},
        {"/home/u/Pictures\n", 1, ""},
        {"Pictures\n", 0, ""},
        {"", 0, ""},
    };
    const ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases)
        EXPECT_EQ(UserPicturesFolder(FakeUserDir(dir, c.output, c.status)), c.folder) << c.output;
    EXPECT_EQ(UserPicturesFolder(dir.file("no-such-program")), "");
}

TEST(UserFolders, PicturesFolderWithoutHomeIsAskedUnderThePasswordDatabasesHome)
{
    test::TempDir dir;
    const std::string script = dir.file("fake-user-dir");
    // Printing a path under the script's own HOME shows which home the child process was given.
    test::WriteText(script, "#!/bin/sh\necho \"$HOME/Pictures\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(UserPicturesFolder(script), std::string(getpwuid(getuid())->pw_dir) + "/Pictures");
}

TEST(UserFolders, PicturesFolderArgumentsReachNoShell)
{
    // A program name with shell syntax in it is a name, not a command.
    test::TempDir dir;
    const std::string marker = dir.file("ran");
    // A shell would run true and then touch, with no output and a status of success. The empty
    // result alone would not reveal that, so the marker file is checked too.
    EXPECT_EQ(UserPicturesFolder("true; touch " + marker), "");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
} // namespace vistrel
