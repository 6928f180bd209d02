#include "commandline/XScreenSaverList.h"
#include "platform/files/ProgramInfo.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace vistrel {
namespace {

// In the manner of XScreenSaver's app-defaults: a list of savers, tabs, a disabled one,
// one with a visual, and resources around it.
const std::string kAppDefaults = "! app-defaults\n"
                                 "*mode:\t\t\trandom\n"
                                 "*programs:\t\t\t\t\t\t\t\t      \\\n"
                                 "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                                 "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
                                 "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
                                 "\t\t\t\txjack -root\t\t\t\t    \\n\n"
                                 "*pointerHysteresis:\t10\n";

const std::string kUserFile = "# XScreenSaver Preferences File\n"
                              "timeout:\t0:10:00\n"
                              "programs:\t\t\t\t\t\t\t\t      \\\n"
                              "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                              "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
                              "\t\t\t\txjack -root\t\t\t\t    \\n\n"
                              "\n"
                              "pointerHysteresis:\t10\n";

class XScreenSaverListTest : public testing::Test {
protected:
    int run(bool add, const std::string& program = kInstalledSaver)
    {
        out_.str("");
        err_.str("");
        return RegisterWithXScreenSaver(add, program, userFile_, appDefaults_, out_, err_);
    }

    test::TempDir dir_;
    std::string userFile_ = dir_.file(".xscreensaver");
    std::string appDefaults_ = dir_.file("XScreenSaver");
    std::ostringstream out_, err_;
};

TEST_F(XScreenSaverListTest, WithoutAUserFileTheSystemsListComesFirstSoNoSaverDisappears)
{
    test::WriteText(appDefaults_, kAppDefaults);
    ASSERT_EQ(run(true), 0) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), "programs:\t\t\t\t\t\t\t\t      \\\n"
                                         "  vistrel --root \\n\\\n"
                                         "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                                         "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
                                         "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
                                         "\t\t\t\txjack -root\t\t\t\t    \\n\n");
    EXPECT_EQ(out_.str(), "added vistrel to " + userFile_ + "\n");

    // No app-defaults either: a list of ours alone.
    std::filesystem::remove(userFile_);
    std::filesystem::remove(appDefaults_);
    ASSERT_EQ(run(true), 0) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), "programs: \\\n  vistrel --root \\n\n");
}

TEST_F(XScreenSaverListTest, TheUsersFileKeepsEveryByteButOurLineAndBothWaysAreIdempotent)
{
    test::WriteText(userFile_, kUserFile);
    test::WriteText(appDefaults_, kAppDefaults);
    std::string expected = kUserFile;
    const std::string header = "programs:\t\t\t\t\t\t\t\t      \\\n";
    expected.insert(expected.find(header) + header.size(), "  vistrel --root \\n\\\n");

    ASSERT_EQ(run(true), 0) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), expected);
    ASSERT_EQ(run(true), 0) << err_.str();
    EXPECT_EQ(out_.str(), "vistrel is in " + userFile_ + " already\n");
    EXPECT_EQ(test::ReadText(userFile_), expected);

    ASSERT_EQ(run(false), 0) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), kUserFile);
    EXPECT_EQ(out_.str(), "removed vistrel from " + userFile_ + "\n");
    ASSERT_EQ(run(false), 0) << err_.str();
    EXPECT_EQ(out_.str(), "vistrel is not in " + userFile_ + "\n");
    EXPECT_EQ(test::ReadText(userFile_), kUserFile);
}

TEST_F(XScreenSaverListTest, EntriesOfOursInAnyFormAreFoundAndALastOneEndsTheListOnTheLineBefore)
{
    const struct {
        const char* what;
        std::string text;
        std::string withoutOurs;
    } cases[] = {
        {"disabled, labelled, with options, last",
         "programs:\t\\\n  maze -root \\n\\\n- \"Pictures\" vistrel --root --timer 3000 \\n\nmode: one\n",
         "programs:\t\\\n  maze -root \\n\nmode: one\n"},
        {"with a visual, between others",
         "a: 1\nprograms: \\\n  maze -root \\n\\\n  GL: vistrel -root \\n\\\n  xjack -root \\n\n",
         "a: 1\nprograms: \\\n  maze -root \\n\\\n  xjack -root \\n\n"},
        {"alone", "programs:\t\\\n  vistrel --root \\n\n", "programs:\t\n"},
        {"twice", "programs: \\\n  vistrel --root \\n\\\n  maze \\n\\\n  vistrel --root --fit \\n\n",
         "programs: \\\n  maze \\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XScreenSaverList::added(c.text, kAppDefaults, "vistrel"), std::nullopt) << c.what;
        EXPECT_EQ(XScreenSaverList::removed(c.text, "vistrel"), c.withoutOurs) << c.what;
    }
    // A command that only begins like ours is another saver's.
    EXPECT_EQ(XScreenSaverList::removed("programs: \\\n  vistrel-old --root \\n\n", "vistrel"), std::nullopt);
}

TEST_F(XScreenSaverListTest, AUserFileWithoutAListGetsTheSystemsListAtItsEnd)
{
    EXPECT_EQ(XScreenSaverList::added("mode: one\nselected: 0", kAppDefaults, "vistrel"),
              "mode: one\nselected: 0\nprograms:\t\t\t\t\t\t\t\t      \\\n  vistrel --root \\n\\\n"
              "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
              "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
              "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
              "\t\t\t\txjack -root\t\t\t\t    \\n\n");
    EXPECT_EQ(XScreenSaverList::added("programs:\nmode: one\n", "", "vistrel"),
              "programs: \\\n  vistrel --root \\n\nmode: one\n");
}

TEST_F(XScreenSaverListTest, ABundleElsewhereIsNamedByItsPathWhichMustBeOneWord)
{
    test::WriteText(userFile_, kUserFile);
    ASSERT_EQ(run(true, "/home/u/my-saver"), 0) << err_.str();
    EXPECT_NE(test::ReadText(userFile_).find("\\\n  /home/u/my-saver --root \\n\\\n"), std::string::npos);

    test::WriteText(userFile_, kUserFile);
    EXPECT_EQ(run(true, "/home/u/my saver"), 1);
    EXPECT_NE(err_.str().find("/home/u/my saver"), std::string::npos) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), kUserFile);
}

} // namespace
} // namespace vistrel
