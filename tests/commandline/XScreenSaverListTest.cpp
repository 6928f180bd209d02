/*
 * Checks that a saver can be entered in XScreenSaver's "programs" list and taken out again with
 * every other byte left as it was. The fixture points RegisterWithXScreenSaver at two paths in a
 * temporary folder, one for the user's file and one for the system's, and the tests compare
 * status, messages and whole file texts. It gives only the paths, so a test writes the files it
 * needs before it calls run. The forms an entry may take are tried on XScreenSaverList directly,
 * from text to text.
 */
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

// In the file itself, "\\n\\\n" is a backslash and an n, which end an entry, then a backslash
// right before a real line break, which carries the list on to the next line. The last entry has
// the plain line break alone, so the list ends there. This list lacks the superquadrics entry of
// kAppDefaults, so a result shows which of the two it came from.
const std::string kUserFile = "# XScreenSaver Preferences File\n"
                              "timeout:\t0:10:00\n"
                              "programs:\t\t\t\t\t\t\t\t      \\\n"
                              "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                              "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
                              "\t\t\t\txjack -root\t\t\t\t    \\n\n"
                              "\n"
                              "pointerHysteresis:\t10\n";

// The saver as installed, and so named by its bare name.
const ListedSaver kSaver{kInstalledSaver, "vistrel"};

// Keeps the tests off the real home folder: both files lie in a folder that is new for each test,
// as GoogleTest builds the fixture anew each time.
class XScreenSaverListTest : public testing::Test {
protected:
    // Empties both streams first, as out_ is compared as a whole and would otherwise still hold
    // the messages of earlier calls. The status is 0 also when there was nothing to change, and 1
    // for a refused path.
    int run(bool add, const std::string& program = kInstalledSaver)
    {
        out_.str("");
        err_.str("");
        return RegisterWithXScreenSaver(add, program, userFile_, appDefaults_, out_, err_);
    }

    // Must stand before the two paths: members are initialised in the order of their declaration,
    // and both paths call dir_.file().
    test::TempDir dir_;
    std::string userFile_ = dir_.file(".xscreensaver");
    std::string appDefaults_ = dir_.file("XScreenSaver");
    std::ostringstream out_, err_;
};

// Register appends our entry at the end of the list, so "selected:" (an index) keeps
// its saver; a second register changes nothing; unregister gives back the file byte for
// byte, whatever its line breaks, and no file where there was none.
TEST_F(XScreenSaverListTest, RegisterAppendsAndUnregisterUndoesItByteForByte)
{
    const std::string systemList = "programs:\t\t\t\t\t\t\t\t      \\\n"
                                   "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
                                   "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
                                   "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
                                   "\t\t\t\txjack -root\t\t\t\t    \\n";
    // Each case goes from file to registered and back to file. Where the user has no list,
    // registered holds a copy of the system's with ours joined on; "*programs:" loses its star
    // there, and a CRLF file gets CRLF inside the copied list too.
    const struct {
        const char* what;
        std::optional<std::string> file; // none: no file
        std::string registered;
    } cases[] = {
        {"no file: the system's list comes along", std::nullopt, systemList + "\\\n  vistrel --root \\n\n"},
        {"no list: the system's list at the end", "mode: one\nselected: 2\n",
         "mode: one\nselected: 2\n" + systemList + "\\\n  vistrel --root \\n\n"},
        {"a list: ours last, the rest as it was", kUserFile,
         "# XScreenSaver Preferences File\ntimeout:\t0:10:00\nprograms:\t\t\t\t\t\t\t\t      \\\n"
         "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\n"
         "\t\t\t\txjack -root\t\t\t\t    \\n\\\n  vistrel --root \\n\n\npointerHysteresis:\t10\n"},
        {"CRLF line breaks",
         "mode: one\r\nselected: 1\r\nprograms: \\\r\n  maze -root \\n\\\r\n  xjack -root \\n\r\nlock: False\r\n",
         "mode: one\r\nselected: 1\r\nprograms: \\\r\n  maze -root \\n\\\r\n  xjack -root \\n\\\r\n"
         "  vistrel --root \\n\r\nlock: False\r\n"},
        {"CRLF and no list", "mode: one\r\n",
         "mode: one\r\n" + std::string("programs:\t\t\t\t\t\t\t\t      \\\r\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\r\n"
                                       "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\r\n"
                                       "-\t\t\t\t\"Kaleidescope\"\tkaleidescope -root\t\t    \\n\\\r\n"
                                       "\t\t\t\txjack -root\t\t\t\t    \\n\\\r\n  vistrel --root \\n\r\n")},
        {"the list ends the file without a line break", "programs: \\\n  maze -root \\n",
         "programs: \\\n  maze -root \\n\\\n  vistrel --root \\n"},
        {"an empty list", "programs:\nmode: one\n", "programs:\\\n  vistrel --root \\n\nmode: one\n"},
        {"an entry on the list's own line", "programs: maze -root \\n\n",
         "programs: maze -root \\n\\\n  vistrel --root \\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a case without a file must not find what an earlier one
        // left.
        std::filesystem::remove(userFile_);
        if (c.file)
            test::WriteText(userFile_, *c.file);
        test::WriteText(appDefaults_, kAppDefaults);
        ASSERT_EQ(run(true), 0) << err_.str();
        EXPECT_EQ(out_.str(), "added vistrel to " + userFile_ + "\n");
        EXPECT_EQ(test::ReadText(userFile_), c.registered);
        // Registering again is no error: status 0, another message, the same bytes.
        ASSERT_EQ(run(true), 0) << err_.str();
        EXPECT_EQ(out_.str(), "vistrel is in " + userFile_ + " already\n");
        EXPECT_EQ(test::ReadText(userFile_), c.registered);

        // Removal must also drop the system's list where registering copied it in: the file with
        // only "mode" and "selected" comes back without a list, and one that held nothing but the
        // copy disappears.
        ASSERT_EQ(run(false), 0) << err_.str();
        EXPECT_EQ(out_.str(), "removed vistrel from " + userFile_ + "\n");
        if (c.file)
            EXPECT_EQ(test::ReadText(userFile_), *c.file);
        else
            EXPECT_FALSE(std::filesystem::exists(userFile_)) << test::ReadText(userFile_);
        ASSERT_EQ(run(false), 0) << err_.str();
        EXPECT_EQ(out_.str(), "vistrel is not in " + userFile_ + "\n");
    }
}

// What makes an entry ours is its command word, either the bare name or the full path in kSaver. A
// leading "-", a visual, a label and the arguments play no part.
TEST_F(XScreenSaverListTest, EntriesOfOurProgramInAnyFormAreFoundAndALastOneEndsTheListOnTheLineBefore)
{
    const std::string path = kInstalledSaver;
    // Taking out the last entry also takes the backslash and line break that led to it, so the
    // maze line before it ends the list with its own "\n". When ours was the only entry,
    // "programs:" stays with nothing after it but its tab. Two entries of ours go in one call.
    const struct {
        const char* what;
        std::string text;
        std::string withoutOurs;
    } cases[] = {
        {"disabled, labelled, with options, last",
         "programs:\t\\\n  maze -root \\n\\\n- \"Pictures\" vistrel --root --timer 3000 \\n\nmode: one\n",
         "programs:\t\\\n  maze -root \\n\nmode: one\n"},
        {"by its full path, with arguments",
         "programs: \\\n  maze -root \\n\\\n  " + path + " --root --timer 9000 \\n\\\n  xjack -root \\n\n",
         "programs: \\\n  maze -root \\n\\\n  xjack -root \\n\n"},
        {"with a visual, between others",
         "a: 1\nprograms: \\\n  maze -root \\n\\\n  GL: vistrel -root \\n\\\n  xjack -root \\n\n",
         "a: 1\nprograms: \\\n  maze -root \\n\\\n  xjack -root \\n\n"},
        {"alone", "programs:\t\\\n  vistrel --root \\n\n", "programs:\t\n"},
        {"twice", "programs: \\\n  vistrel --root \\n\\\n  maze \\n\\\n  vistrel --root --fit \\n\n",
         "programs: \\\n  maze \\n\n"},
        {"last, with CRLF", "programs: \\\r\n  maze \\n\\\r\n  vistrel --root \\n\r\nmode: one\r\n",
         "programs: \\\r\n  maze \\n\r\nmode: one\r\n"},
    };
    for (const auto& c : cases) {
        // nullopt stands for "nothing to change". A disabled entry counts as present, so
        // registering does not put an enabled one beside it.
        EXPECT_EQ(XScreenSaverList::added(c.text, kAppDefaults, kSaver), std::nullopt) << c.what;
        EXPECT_EQ(XScreenSaverList::removed(c.text, kAppDefaults, kSaver), c.withoutOurs) << c.what;
    }
    // A command that only begins like ours, or our name in another folder, is another
    // saver's.
    for (const char* other : {"vistrel-old --root", "/home/u/vistrel --root"})
        EXPECT_EQ(XScreenSaverList::removed("programs: \\\n  " + std::string(other) + " \\n\n", "", kSaver),
                  std::nullopt)
            << other;
}

TEST_F(XScreenSaverListTest, ABundleElsewhereIsNamedByItsPathWhichMustBeOneWord)
{
    test::WriteText(userFile_, kUserFile);
    // This is not kInstalledSaver, so the entry carries the full path, and removal is given the
    // same path to find it.
    ASSERT_EQ(run(true, "/home/u/my-saver"), 0) << err_.str();
    EXPECT_NE(test::ReadText(userFile_).find("\\\n  /home/u/my-saver --root \\n\n"), std::string::npos);
    ASSERT_EQ(run(false, "/home/u/my-saver"), 0) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), kUserFile);

    // The space would split the path into a program "/home/u/my" and an argument "saver", so the
    // call must fail, name the path in err_ and leave the file alone.
    EXPECT_EQ(run(true, "/home/u/my saver"), 1);
    EXPECT_NE(err_.str().find("/home/u/my saver"), std::string::npos) << err_.str();
    EXPECT_EQ(test::ReadText(userFile_), kUserFile);
}

} // namespace
} // namespace vistrel
