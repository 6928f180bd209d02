/*
 * Feeds ini text to the show's and the dialog's readers and checks the fields they give, the text
 * printed for the show and the text the dialog writes back. Most tests build an IniDocument from a
 * string, so the disk comes in only where a settings file beside the program or a failing write is
 * the subject. The two readers share the [Setup] keys but differ in units, ranges and defaults,
 * which is why some tests pass one document to both. Command-line overrides are applied after
 * reading, so they win over the file.
 */
#include "settings/DialogSettings.h"
#include "settings/ShowOverrides.h"
#include "settings/ShowSettings.h"
#include "platform/files/FileError.h"
#include "platform/files/IniDocument.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace vistrel {
namespace {

// Turns settings into the text of PrintShowSettings, so that a test can compare every printed key
// at once or search for a single line.
std::string Printed(const ShowSettings& settings)
{
    std::ostringstream out;
    PrintShowSettings(out, settings);
    return out.str();
}

TEST(ShowSettings, NoFileGivesTheShowDefaults)
{
    // The whole text is compared, so a key that is added, dropped, moved or given another default
    // fails here. DirRecursive and DirShuffle are absent because they are printed for a folder
    // show, and UseDirPic is 0.
    EXPECT_EQ(Printed(ReadShowSettings(IniDocument())),
              "UseBkBmp=1\nUseBkDesk=1\nBkBmp=\nTxTimer=5000\nTxStyle=0\nTxStep=4\nTxDelay=20\n"
              "TxRandomStyle=1\nTxTurnStyle=1\nTxClearOldImage=1\nAutoSize=0\nBkColor=0\nUseDirPic=0\nDirPic=.\n"
              "Caption=\nCaptionPosition=bottom-left\nFill=letterbox\nMaxCrop=15\nPairPortraits=0\nOrder=random\n"
              "SamePicture=0\n");
}

TEST(ShowSettings, ValuesFromTheFile)
{
    // Hexadecimal numbers are accepted: 0x1388 is 4096 + 768 + 128 + 8 = 5000. UseBkDesk=0 is
    // needed for BkBmp to be read, and a true UseDirPic for DirPic.
    ShowSettings s = ReadShowSettings(IniDocument("[Setup]\n"
                                                  "TxTimer=0x1388\nTxStyle=126\nTxStep=9\nTxDelay=300\n"
                                                  "TxRandomStyle=0\nTxTurnStyle=0\nTxClearOldImage=0\nAutoSize=1\n"
                                                  "BkColor=255\nUseBkBmp=1\nUseBkDesk=0\nBkBmp=/pics/bg.jpg\n"
                                                  "UseDirPic=2\nDirPic=\n"));
    EXPECT_EQ(s.txTimer, 5000);
    EXPECT_EQ(s.txStyle, 126);
    EXPECT_EQ(s.txStep, 9);
    EXPECT_EQ(s.txDelay, 300);
    EXPECT_FALSE(s.txRandomStyle);
    EXPECT_FALSE(s.txTurnStyle);
    EXPECT_FALSE(s.txClearOldImage);
    EXPECT_TRUE(s.autoSize);
    EXPECT_EQ(s.bkColor, 255) << "red";
    EXPECT_FALSE(s.useBkDesk);
    EXPECT_EQ(s.bkBmp, "/pics/bg.jpg");
    EXPECT_TRUE(s.useDirPic) << "2 is true";
    // An empty value is not the same as a missing key, for which dirPic would be the current
    // folder, ".".
    EXPECT_EQ(s.dirPic, "") << "present but empty: no folder";
}

// Values the command line would refuse are clamped into the options' ranges, and
// --print-settings shows what the show uses with a note for each.
TEST(ShowSettings, NumbersOutsideTheirRangesAreClampedWithANote)
{
    const struct {
        const char* file;
        const char* used;
        const char* note;
    } cases[] = {
        {"TxTimer=-5", "TxTimer=0", "; TxTimer=-5 in the file is outside 0 to 2147483647: read as 0"},
        {"TxStep=0", "TxStep=1", "; TxStep=0 in the file is outside 1 to 100: read as 1"},
        {"TxStep=150", "TxStep=100", "; TxStep=150 in the file is outside 1 to 100: read as 100"},
        {"TxDelay=999999", "TxDelay=65535", "; TxDelay=999999 in the file is outside 0 to 65535: read as 65535"},
        {"TxDelay=-1", "TxDelay=0", "; TxDelay=-1 in the file is outside 0 to 65535: read as 0"},
        {"TxStyle=500", "TxStyle=127", "; TxStyle=500 in the file is outside 0 to 127: read as 127"},
        {"TxStyle=-2", "TxStyle=0", "; TxStyle=-2 in the file is outside 0 to 127: read as 0"},
    };
    for (const auto& c : cases) {
        const std::string printed = Printed(ReadShowSettings(IniDocument(std::string("[Setup]\n") + c.file + "\n")));
        // The line breaks on both sides make this a match of a whole line. Without the last one,
        // "TxStep=1" would also be found in "TxStep=100", and a value that was not clamped far
        // enough could pass.
        EXPECT_NE(printed.find(std::string("\n") + c.used + "\n"), std::string::npos) << c.file << printed;
        EXPECT_NE(printed.find(std::string("\n") + c.note + "\n"), std::string::npos) << c.file << printed;
    }
    // Each clamped value adds its own entry, so four bad keys in one file give four notes and none
    // hides another.
    const ShowSettings all = ReadShowSettings(IniDocument("[Setup]\nTxTimer=-5\nTxStep=0\nTxDelay=999999\nTxStyle=500\n"));
    EXPECT_EQ(all.clamped.size(), 4u);
    // TxTimer sits at its lowest value and the other three at their highest, so a comparison that
    // shut out the limit itself would add a note here.
    const ShowSettings edges = ReadShowSettings(IniDocument("[Setup]\nTxTimer=0\nTxStep=100\nTxDelay=65535\nTxStyle=127\n"));
    EXPECT_TRUE(edges.clamped.empty()) << "the ends of each range are in it";
    // A semicolon starts each note and occurs nowhere in the settings printed here, so its absence
    // means that there are no notes.
    EXPECT_EQ(Printed(edges).find(';'), std::string::npos) << Printed(edges);
}

TEST(ShowSettings, KeysAreReadOnlyWhenOthersAskForThem)
{
    struct Case {
        const char* name;
        const char* file;
        bool useBkDesk;
        const char* bkBmp;
        bool useDirPic;
        const char* dirPic;
    };
    // Both keys follow the lines of each case, so they are present in the file each time. A result
    // of "" or "." therefore means that the key was passed over, not that it was missing.
    const char* keys = "BkBmp=/x.bmp\nDirPic=/pics\n";
    // The first case has UseBkDesk=0 and still expects true: with UseBkBmp=0 the reader does not
    // look at UseBkDesk and its default stays. In the last case "yes" is no number, so UseDirPic
    // falls back to false and DirPic is not read either.
    const Case cases[] = {
        {"no background picture", "UseBkBmp=0\nUseBkDesk=0\n", true, "", false, "."},
        {"desktop background", "UseBkDesk=1\n", true, "", false, "."},
        {"file background", "UseBkDesk=0\n", false, "/x.bmp", false, "."},
        {"folder pictures", "UseDirPic=1\n", true, "", true, "/pics"},
        {"UseDirPic=yes is the default", "UseDirPic=yes\n", true, "", false, "."},
    };
    for (const Case& c : cases) {
        ShowSettings s = ReadShowSettings(IniDocument(std::string("[Setup]\n") + c.file + keys));
        EXPECT_EQ(s.useBkDesk, c.useBkDesk) << c.name;
        EXPECT_EQ(s.bkBmp, c.bkBmp) << c.name;
        EXPECT_EQ(s.useDirPic, c.useDirPic) << c.name;
        EXPECT_EQ(s.dirPic, c.dirPic) << c.name;
    }
    ShowSettings folderWithoutName = ReadShowSettings(IniDocument("[Setup]\nUseDirPic=1\n"));
    EXPECT_EQ(folderWithoutName.dirPic, ".") << "DirPic missing: the current folder";
}

TEST(ShowSettings, FolderWalkKeysAreOffUnlessSetAndReadOnlyForAFolderShow)
{
    // Any number but 0 turns a key on, as DirRecursive=2 shows, while a word such as "yes" leaves
    // the default, off. The last case sets both keys to 1 but is no folder show, so both stay
    // false.
    const struct {
        const char* file;
        bool recursive;
        bool shuffle;
    } cases[] = {
        {"UseDirPic=1\n", false, false},
        {"UseDirPic=1\nDirRecursive=1\nDirShuffle=1\n", true, true},
        {"UseDirPic=1\nDirRecursive=2\nDirShuffle=0\n", true, false},
        {"UseDirPic=1\nDirRecursive=yes\nDirShuffle=1\n", false, true},
        {"UseDirPic=0\nDirRecursive=1\nDirShuffle=1\n", false, false},
    };
    for (const auto& c : cases) {
        const ShowSettings s = ReadShowSettings(IniDocument(std::string("[Setup]\n") + c.file));
        EXPECT_EQ(s.dirRecursive, c.recursive) << c.file;
        EXPECT_EQ(s.dirShuffle, c.shuffle) << c.file;
    }
}

TEST(ShowSettings, PrintSettingsReadsTheFileBesideTheProgram)
{
    const std::string path = SettingsPath();
    // The test writes to and then removes the real settings path of the test program. The
    // assertion leaves the test before a file that is already there could be overwritten.
    ASSERT_FALSE(std::filesystem::exists(path)) << path << " is in the way";
    // The section is in lower case here, and its keys must still be found. UseDirPic and DirPic
    // prove that, since 5000 is also the default of TxTimer.
    test::WriteText(path, "[setup]\nTxTimer=0x1388\nUseDirPic=1\nDirPic=/pics\n");
    std::ostringstream out;
    int code = RunPrintSettings(out, ShowOverrides());
    ShowOverrides overrides;
    overrides.add([](ShowSettings& s) { s.txTimer = 7000; });
    overrides.add([](ShowSettings& s) { s.dirRecursive = true; });
    std::ostringstream overridden;
    RunPrintSettings(overridden, overrides);
    // The file is read back and removed before the checks. One left behind would stop the next run
    // at the assertion above.
    const std::string fileAfter = test::ReadText(path);
    std::filesystem::remove(path);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.str().find("\nTxTimer=5000\n"), std::string::npos) << out.str();
    // The four lines are searched as one block, which also fixes that the two folder walk keys
    // come straight after DirPic.
    EXPECT_NE(out.str().find("\nUseDirPic=1\nDirPic=/pics\nDirRecursive=0\nDirShuffle=0\n"), std::string::npos)
        << out.str();
    EXPECT_NE(overridden.str().find("\nTxTimer=7000\n"), std::string::npos) << overridden.str();
    EXPECT_NE(overridden.str().find("\nDirRecursive=1\n"), std::string::npos) << overridden.str();
    EXPECT_EQ(fileAfter, "[setup]\nTxTimer=0x1388\nUseDirPic=1\nDirPic=/pics\n") << "never written back";
}

TEST(ShowOverrides, AppliedInTheOrderGivenOverTheFile)
{
    ShowSettings s = ReadShowSettings(IniDocument("[Setup]\nTxStep=9\nTxDelay=30\n"));
    ShowOverrides overrides;
    EXPECT_TRUE(overrides.empty());
    overrides.add([](ShowSettings& t) { t.txStep = 5; });
    // A fixed style has no line of the form key=value. It shows in the printed settings as a line
    // starting with a semicolon, like the notes on clamped values.
    overrides.add([](ShowSettings& t) { t.fixedStyle = 3; });
    overrides.add([](ShowSettings& t) { t.txStep = 6; });
    // Adding only stores the changes. They run here, in order: txStep goes from the file's 9 to 5
    // and then to 6.
    overrides.applyTo(s);
    EXPECT_EQ(s.txStep, 6) << "the later of two wins";
    EXPECT_EQ(s.txDelay, 30) << "what no option names stays as the file says";
    EXPECT_NE(Printed(s).find("\n; every transition in style 3\n"), std::string::npos) << Printed(s);
}

TEST(ShowSettings, TxStyleDefaultsToTheDesignedStyle)
{
    // The second argument supplies the value of each key the file lacks, so a caller can set its
    // own defaults without touching the reader. With an empty document, 33 must come through
    // unchanged.
    ShowSettings defaults;
    defaults.txStyle = 33;
    EXPECT_EQ(ReadShowSettings(IniDocument(), defaults).txStyle, 33);
}

// An installed program shows the user's photos fitted to the screen unless the file
// says otherwise; a bundle keeps the show window's default.
TEST(ShowSettings, AnInstalledProgramFitsPicturesByDefault)
{
    // AutoSize in the file wins in both directions. The TxTimer=9 case shows that a file which
    // exists but does not name AutoSize still leaves the default in force.
    const struct {
        const char* file;
        bool installed, autoSize;
    } cases[] = {
        {"", true, true},           {"AutoSize=0\n", true, false}, {"TxTimer=9\n", true, true},
        {"", false, false},         {"AutoSize=1\n", false, true},
    };
    for (const auto& c : cases) {
        // One document goes to both readers, so the dialog cannot show a setting for AutoSize that
        // differs from what the show will use.
        const IniDocument file(std::string("[Setup]\n") + c.file);
        EXPECT_EQ(ReadShowSettings(file, ShowDefaults(c.installed)).autoSize, c.autoSize) << c.file << c.installed;
        EXPECT_EQ(ReadDialogSettings(file, DialogDefaults(c.installed)).autoSize, c.autoSize) << c.file << c.installed;
    }
    // Replacing the 10 characters of "AutoSize=0" in the bundle's text must give exactly the
    // installed program's text, so a second default that came to depend on the flag would fail
    // here.
    EXPECT_EQ(Printed(ShowDefaults(true)), Printed(ShowDefaults(false)).replace(
                                               Printed(ShowDefaults(false)).find("AutoSize=0"), 10, "AutoSize=1"))
        << "nothing else differs";
}

TEST(DialogSettings, NoFileGivesTheDialogDefaults)
{
    DialogSettings s = ReadDialogSettings(IniDocument());
    // The dialog counts in whole seconds where the show counts in milliseconds, and its default is
    // 4 seconds against the show's 5000 ms.
    EXPECT_EQ(s.timerSeconds, 4);
    EXPECT_EQ(s.delay, 20);
    EXPECT_EQ(s.step, 4);
    EXPECT_EQ(s.bkColor, 0);
    EXPECT_TRUE(s.randomStyle);
    EXPECT_TRUE(s.clearOldImage);
    EXPECT_FALSE(s.autoSize);
    EXPECT_TRUE(s.useBkBmp);
    EXPECT_TRUE(s.useBkDesk);
    EXPECT_FALSE(s.useDirPic);
    EXPECT_EQ(s.dirPic, "") << "not the show's \".\"";
    EXPECT_EQ(s.bkBmp, "");
}

TEST(DialogSettings, SliderValuesAreClampedAndWrittenClamped)
{
    struct Case {
        const char* file;
        int seconds, delay, step;
        const char* timerWritten;
    };
    // TxTimer is in milliseconds: 2500 becomes 2 seconds with the rest cut off, 1000 is raised to
    // the lowest value, 2, and 200000 is lowered to the highest, 180. The delay is kept within 0
    // to 200 and the step within 1 to 200, which are not the show's ranges.
    const Case cases[] = {
        {"TxTimer=1000", 2, 20, 4, "TxTimer=2000"},
        {"TxTimer=2500", 2, 20, 4, "TxTimer=2000"},
        {"TxTimer=4000", 4, 20, 4, "TxTimer=4000"},
        {"TxTimer=200000", 180, 20, 4, "TxTimer=180000"},
        {"TxTimer=-2500", 2, 20, 4, "TxTimer=2000"},
        {"TxTimer=0x1388", 5, 20, 4, "TxTimer=5000"},
        {"TxDelay=0\nTxStep=0", 4, 0, 1, "TxTimer=4000"},
        {"TxDelay=-1\nTxStep=-5", 4, 0, 1, "TxTimer=4000"},
        {"TxDelay=201\nTxStep=999", 4, 200, 200, "TxTimer=4000"},
    };
    for (const Case& c : cases) {
        DialogSettings s = ReadDialogSettings(IniDocument(std::string("[Setup]\n") + c.file + "\n"));
        EXPECT_EQ(s.timerSeconds, c.seconds) << c.file;
        EXPECT_EQ(s.delay, c.delay) << c.file;
        EXPECT_EQ(s.step, c.step) << c.file;
        // Writing into an empty document makes sure that the TxTimer line found is the one just
        // written. Seconds are multiplied back, so 2500 in the file returns as 2000: saving from
        // the dialog loses the fraction.
        IniDocument written;
        WriteDialogSettings(written, s);
        EXPECT_NE(written.text().find(std::string(c.timerWritten) + "\n"), std::string::npos) << c.file;
    }
}

TEST(DialogSettings, WritesTwelveKeysInOrderAndKeepsHandTypedOnes)
{
    // The dialog has no setting for TxStyle and TxTurnStyle, so they must survive the write
    // untouched. DirPic is among the keys it writes and is already there.
    IniDocument ini("[Setup]\nTxStyle=17\nTxTurnStyle=0\nDirPic=/old\n");
    DialogSettings s = ReadDialogSettings(ini);
    s.bkColor = 255;
    s.useBkBmp = false;
    s.useBkDesk = false;
    s.dirPic = "";
    s.bkBmp = "/pics/背景.jpg";
    WriteDialogSettings(ini, s);
    // DirPic is replaced where it stands, and the other eleven keys are appended in the order they
    // are written. BkBmp is written although UseBkBmp and UseBkDesk are both 0.
    EXPECT_EQ(ini.text(),
              "[Setup]\nTxStyle=17\nTxTurnStyle=0\nDirPic=\n"
              "TxTimer=4000\nTxDelay=20\nTxStep=4\nBkColor=255\nTxRandomStyle=1\nTxClearOldImage=1\n"
              "AutoSize=0\nUseBkBmp=0\nUseBkDesk=0\nUseDirPic=0\nBkBmp=/pics/背景.jpg\n");
    DialogSettings back = ReadDialogSettings(ini);
    // Unlike the show, the dialog reads the picture's path even when the background picture is
    // turned off, so the user's choice is not lost by unticking it.
    EXPECT_EQ(back.bkBmp, s.bkBmp);
    EXPECT_FALSE(back.useBkBmp);
    // What the dialog wrote, the show reads the same way.
    ShowSettings show = ReadShowSettings(ini);
    EXPECT_EQ(show.txStyle, 17);
    EXPECT_FALSE(show.txTurnStyle);
    EXPECT_EQ(show.bkColor, 255);
}

// A store whose write of one key fails, as a full disk would.
class FailingStore : public IniDocument {
public:
    explicit FailingStore(std::string failingKey) : failingKey_(std::move(failingKey)) {}

    void setRawValue(std::string_view section, std::string_view key, std::string_view value) override
    {
        // The error is thrown before the base class stores anything, so the failing key leaves no
        // trace in text().
        if (key == failingKey_)
            throw FileError("cannot write the file settings.ini: No space left on device");
        IniDocument::setRawValue(section, key, value);
    }

private:
    std::string failingKey_;
};

TEST(DialogSettings, FailedWriteStopsThereAndNamesTheFile)
{
    FailingStore store("TxStep");
    try {
        WriteDialogSettings(store, DialogSettings());
        // Reached only when the write did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("settings.ini"), std::string::npos);
    }
    // Keys are written one at a time with no rollback: the two before TxStep stay in the store,
    // and none after it is tried.
    EXPECT_EQ(store.text(), "[Setup]\nTxTimer=4000\nTxDelay=20\n");

    test::TempDir dir;
    // Creating the IniFile for a folder that does not exist must not throw. The error belongs to
    // the write, where the caller can report it.
    IniFile missingFolder(dir.file("missing-folder/vistrel.ini"));
    EXPECT_THROW(WriteDialogSettings(missingFolder, DialogSettings()), FileError);
}

} // namespace
} // namespace vistrel

namespace vistrel {
namespace {

TEST(ShowSettings, PhotoKeysFromTheFileAndTheirDefaultsForBadValues)
{
    // A space after the comma in Caption is allowed, and the fields keep the file's order. MaxCrop
    // is hexadecimal here: 0x1E is 30.
    const ShowSettings s = ReadShowSettings(IniDocument("[Setup]\nCaption=date, name\nCaptionPosition=top-left\n"
                                                        "Fill=auto\nMaxCrop=0x1E\nPairPortraits=1\nOrder=date\n"
                                                        "SamePicture=2\nAutoSize=1\n"));
    EXPECT_EQ(s.caption, (std::vector<CaptionField>{CaptionField::Date, CaptionField::Name}));
    EXPECT_EQ(s.captionPosition, CaptionPosition::TopLeft);
    EXPECT_EQ(s.fill, FillMode::Auto);
    EXPECT_EQ(s.maxCrop, 30);
    EXPECT_TRUE(s.pairPortraits);
    EXPECT_EQ(s.pictureOrder(), PictureOrder::Date);
    EXPECT_TRUE(s.samePicture);

    // Bad photo values give the default instead of the nearest valid one: MaxCrop=101 becomes 15,
    // where the Tx numbers would be clamped. One unknown field empties the whole caption, even
    // though "date" alone is valid.
    const ShowSettings bad = ReadShowSettings(IniDocument("[Setup]\nCaption=date,weather\nCaptionPosition=middle\n"
                                                          "Fill=Blur\nMaxCrop=101\nOrder=sideways\nUseDirPic=1\n"
                                                          "DirShuffle=1\n"));
    EXPECT_TRUE(bad.caption.empty());
    EXPECT_EQ(bad.captionPosition, CaptionPosition::BottomLeft);
    EXPECT_EQ(bad.fill, FillMode::Letterbox);
    EXPECT_EQ(bad.maxCrop, 15);
    EXPECT_EQ(bad.pictureOrder(), PictureOrder::Shuffle) << "DirShuffle stands in for a bad Order";
}

} // namespace
} // namespace vistrel
