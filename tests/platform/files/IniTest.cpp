/*
 * Tests the settings code from the bottom up: integers in text, an INI document held in memory,
 * the same document backed by a file, and the place where that file is looked for. IniDocument
 * does the parsing and line editing on a string. IniFile reads the file again for every call and
 * writes each change straight back, so its tests compare the bytes on disk. Failures must arrive
 * as a FileError that names the file, and must leave the old content alone.
 */
#include "platform/files/FileError.h"
#include "platform/files/IniDocument.h"
#include "platform/files/IniFile.h"
#include "platform/files/IntegerText.h"
#include "platform/files/ProgramPath.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vistrel {
namespace {

TEST(IntegerText, IniIntegers)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // The hex forms all give 1 * 4096 + 3 * 256 + 8 * 16 + 8 = 5000. A sign goes before the
    // prefix, so -$10 is -16. Hex may use all 32 bits and is then read as two's complement, which
    // makes $FFFFFFFF -1, while decimal 2147483648 is one too many and gives nothing. Leading
    // spaces are skipped, but a tab or a trailing space spoils the number.
    const Case cases[] = {
        {"5000", 5000}, {"0x1388", 5000}, {"0X1388", 5000}, {"x1388", 5000}, {"X1388", 5000}, {"$1388", 5000},
        {"  42", 42}, {"+42", 42}, {"-42", -42}, {"-$10", -16}, {"-0x10", -16}, {"0", 0}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$7FFFFFFF", 2147483647}, {"$FFFFFFFF", -1}, {"0xffffffff", -1}, {"$80000000", std::numeric_limits<std::int32_t>::min()},
        // No number at all, or one that does not fit in 32 bits.
        {"", std::nullopt}, {"   ", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt},
        {"yes", std::nullopt}, {"12abc", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"$100000000", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt}, {"\t1", std::nullopt},
        {"0x-1", std::nullopt}, {"$G", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt32(c.text, HexPrefixes::DollarAndX), c.value) << '"' << c.text << '"';
}

TEST(IntegerText, CommandLineIntegersTakeOnlyDollarHex)
{
    // The same digits are accepted or refused by prefix alone: $1F is 16 + 15 = 31.
    EXPECT_EQ(ParseInt32("$1F", HexPrefixes::DollarOnly), 31);
    EXPECT_EQ(ParseInt32("0x1F", HexPrefixes::DollarOnly), std::nullopt);
    EXPECT_EQ(ParseInt32("x1F", HexPrefixes::DollarOnly), std::nullopt);
}

TEST(IniDocument, ReadingRules)
{
    // The lines are arranged so that a wrong rule gives a wrong value rather than none. Other
    // comes first with its own TxTimer, the setup header has spaces inside and text behind it, its
    // TxTimer appears twice with different values, and a second Setup section holds a key that
    // must not be found.
    const IniDocument ini(
        "; comment line\r\n"
        "[Other]\r\n"
        "TxTimer=1\r\n"
        "  [ setup ]  trailing\r\n"
        "  TxTimer  =  0x1388  \r\n"
        "txtimer=7\r\n"
        "Quoted=\"  spaced  \"\r\n"
        "Single='x'\r\n"
        "HalfQuoted=\"x\r\n"
        "Inline=a ; b\r\n"
        "Empty=\r\n"
        ";BkColor=255\r\n"
        "no equals sign\r\n"
        "UseDirPic=yes\r\n"
        "UseBkBmp=2\r\n"
        "[Setup]\r\n"
        "Second=1\r\n");
    EXPECT_EQ(ini.readInteger("Setup", "TxTimer", 0), 5000) << "first of two, hex, spaces";
    EXPECT_EQ(ini.readInteger("SETUP", "TXTIMER", 0), 5000) << "names without regard to case";
    EXPECT_EQ(ini.readInteger("Other", "TxTimer", 0), 1);
    // Quotes are the way to keep spaces at the ends of a value; without them the spaces are
    // trimmed, as for TxTimer. They are removed only as a matching pair, which is why HalfQuoted
    // keeps its one quote.
    EXPECT_EQ(ini.readString("Setup", "Quoted", "-"), "  spaced  ");
    EXPECT_EQ(ini.readString("Setup", "Single", "-"), "x");
    EXPECT_EQ(ini.readString("Setup", "HalfQuoted", "-"), "\"x");
    EXPECT_EQ(ini.readString("Setup", "Inline", "-"), "a ; b");
    EXPECT_EQ(ini.readString("Setup", "Empty", "default"), "") << "present empty value is empty";
    // The same empty value counts as present when read as a string and as missing when read as a
    // number.
    EXPECT_EQ(ini.readInteger("Setup", "Empty", 9), 9) << "empty number gives the default";
    EXPECT_EQ(ini.readInteger("Setup", "BkColor", 3), 3) << "commented out";
    EXPECT_EQ(ini.readString("Setup", "no equals sign", "d"), "d");
    EXPECT_EQ(ini.readString("Setup", "Missing", "d"), "d");
    EXPECT_EQ(ini.readString("Nowhere", "TxTimer", "d"), "d");
    EXPECT_FALSE(ini.readBool("Setup", "UseDirPic", false)) << "yes is no number: the default";
    EXPECT_TRUE(ini.readBool("Setup", "UseDirPic", true));
    EXPECT_TRUE(ini.readBool("Setup", "UseBkBmp", false)) << "any non-zero number is true";
    EXPECT_EQ(ini.readInteger("Setup", "Second", 0), 0) << "a repeated section does not count";
}

TEST(IniDocument, LongValuesAreCutWithoutSplittingACharacter)
{
    std::string ascii(3000, 'a');
    std::string wide;
    while (wide.size() < 3000)
        wide += "\xE5\x9B\xBE";    // 图, three bytes
    const IniDocument ini("[S]\nA=" + ascii + "\nW=" + wide + "\n");
    // A value is limited to 2047 bytes. For the three-byte character 682 * 3 = 2046 bytes fit and
    // one more would need 2049, so the cut falls at 2046.
    EXPECT_EQ(ini.readString("S", "A", ""), std::string(2047, 'a'));
    std::string cut = ini.readString("S", "W", "");
    EXPECT_EQ(cut.size(), 2046u);
    EXPECT_EQ(cut, wide.substr(0, 2046));
}

TEST(IniDocument, WritesChangeOnlyTheKeysLine)
{
    struct Case {
        const char* name;
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    };
    // A replaced line is written anew as key=value: its indent and the spaces around the equals
    // sign go, while the key's own spelling stays. A new key goes in front of the blank lines that
    // end its section, and a last line without a line break gets one before anything is added
    // after it.
    const Case cases[] = {
        {"empty file", "", "TxStep", "4", "[Setup]\nTxStep=4\n"},
        {"replaced in place, spelling kept", "; mine\n[setup]\n txstep = 9 \nTxStyle=12\n", "TxStep", "4",
         "; mine\n[setup]\ntxstep=4\nTxStyle=12\n"},
        {"new key behind the section's last line", "[Setup]\nTxStyle=3\n\n[Next]\nA=1\n", "TxStep", "4",
         "[Setup]\nTxStyle=3\nTxStep=4\n\n[Next]\nA=1\n"},
        {"new section at the end, no final line break", "[Other]\nA=1", "TxStep", "4",
         "[Other]\nA=1\n[Setup]\nTxStep=4\n"},
        {"CR LF kept and used", "[Setup]\r\nA=1\r\n", "B", "", "[Setup]\r\nA=1\r\nB=\r\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[Setup]\nA=1\n", "A", "2", "\xEF\xBB\xBF[Setup]\nA=2\n"},
        {"section in the last line", "[Setup]", "A", "1", "[Setup]\nA=1\n"},
    };
    for (const Case& c : cases) {
        IniDocument ini(c.before);
        ini.writeString("Setup", c.key, c.value);
        // The whole text is compared, so a change to any other line would show.
        EXPECT_EQ(ini.text(), c.after) << c.name;
        EXPECT_EQ(ini.readString("Setup", c.key, "-"), c.value) << c.name;
    }
}

TEST(IniDocument, RefusesWritesThatWouldInjectLines)
{
    IniDocument ini("[Setup]\nA=1\n");
    // Each of these would be read back as something else: the line break would start a second
    // setting, the equals sign would end the key early, and the bracket would close the section
    // name.
    EXPECT_THROW(ini.writeString("Setup", "DirPic", "x\nUseDirPic=1"), FileError);
    EXPECT_THROW(ini.writeString("Setup", "A=B", "1"), FileError);
    EXPECT_THROW(ini.writeString("Set]up", "A", "1"), FileError);
    EXPECT_EQ(ini.text(), "[Setup]\nA=1\n");
}

TEST(IniDocument, TypedWrites)
{
    IniDocument ini;
    // The first write creates the section in the empty document, and the next two add to it.
    ini.writeInteger("Setup", "N", -12);
    ini.writeBool("Setup", "T", true);
    ini.writeBool("Setup", "F", false);
    EXPECT_EQ(ini.text(), "[Setup]\nN=-12\nT=1\nF=0\n");
}

class IniFileTest : public ::testing::Test {
protected:
    // path_ is initialised from dir_, so dir_ has to stay declared first.
    test::TempDir dir_;
    std::string path_ = dir_.file("vistrel.ini");
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    // Constructing an IniFile for a path that does not exist is no error, and neither is reading
    // from it.
    IniFile ini(path_);
    EXPECT_EQ(ini.readInteger("Setup", "TxTimer", 5000), 5000);
    ini.writeInteger("Setup", "TxTimer", 4000);
    EXPECT_EQ(test::ReadText(path_), "[Setup]\nTxTimer=4000\n");
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow)
{
    // One object is kept across both writes, so a value remembered from the first read would show
    // up in the second.
    IniFile ini(path_);
    test::WriteText(path_, "[Setup]\nA=1\n");
    EXPECT_EQ(ini.readInteger("Setup", "A", 0), 1);
    test::WriteText(path_, "[Setup]\nA=2\n");
    EXPECT_EQ(ini.readInteger("Setup", "A", 0), 2);
}

TEST_F(IniFileTest, WriteReplacesTheFileAndKeepsOtherLines)
{
    test::WriteText(path_, "[Setup]\r\nTxStyle=17\r\nTxTurnStyle=0\r\n; hand-typed\r\n");
    ::chmod(path_.c_str(), 0640);
    // This holds the permissions, 0640 as set above, to be compared after the file has been
    // replaced.
    auto inodeBefore = std::filesystem::status(path_).permissions();
    // The new key lands behind the comment, the section's last line, and takes over the CR LF of
    // the file.
    IniFile(path_).writeInteger("Setup", "TxStep", 8);
    EXPECT_EQ(test::ReadText(path_), "[Setup]\r\nTxStyle=17\r\nTxTurnStyle=0\r\n; hand-typed\r\nTxStep=8\r\n");
    EXPECT_EQ(std::filesystem::status(path_).permissions(), inodeBefore);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// As nobody: root may write anything. A read-only folder and a read-only file (which
// the rename would replace all the same) are refused alike.
TEST_F(IniFileTest, FailedWriteNamesTheFileAndKeepsIt)
{
    struct Case {
        const char* name;
        unsigned folderMode;
        unsigned fileMode;
    };
    const Case cases[] = {{"read-only folder", 0555, 0666}, {"read-only file", 0777, 0444}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteText(path_, "[Setup]\nA=1\n");
        ::chmod(path_.c_str(), c.fileMode);
        ::chmod(dir_.path().c_str(), c.folderMode);
        // The write runs as nobody, while the folder is opened up again and the file read back by
        // the test's own user.
        std::string result = test::RunAsNobody([this] {
            IniFile(path_).writeInteger("Setup", "A", 2);
            return std::string("no error");
        });
        ::chmod(dir_.path().c_str(), 0700);
        EXPECT_TRUE(result.starts_with("error: ")) << result;
        EXPECT_NE(result.find(path_), std::string::npos) << result;
        EXPECT_EQ(test::ReadText(path_), "[Setup]\nA=1\n");
    }
}

// A settings file over the bound is read up to its last whole line within it, with a
// note naming it; the keys read are the same key by key and all at once; writing it
// is refused rather than cutting it.
TEST_F(IniFileTest, LargeFileIsReadUpToTheBound)
{
    std::string text = "[Setup]\nTxStep=7\n";
    while (text.size() < IniFile::MaxSize - 5)
        text += "Padding=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n";
    // The padding is cut to exactly five bytes below the bound. The line break and TxDe fill those
    // five, so the rest of the TxDelay line and all of TxTimer lie beyond it.
    text.resize(IniFile::MaxSize - 5);
    text += "\nTxDelay=123456\nTxTimer=9000\n"; // TxDelay straddles the bound
    test::WriteText(path_, text);

    IniFile file(path_);
    // The note about the size goes to stderr. One capture spans the load and the three reads, and
    // it is ended before the checks.
    testing::internal::CaptureStderr();
    const IniDocument whole = file.load();
    const std::int32_t step = file.readInteger("Setup", "TxStep", 0);
    const std::int32_t delay = file.readInteger("Setup", "TxDelay", -1);
    const std::int32_t timer = file.readInteger("Setup", "TxTimer", -1);
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(step, 7);
    EXPECT_EQ(delay, -1) << "a cut line is not read as a shorter number";
    EXPECT_EQ(timer, -1);
    // Reading key by key and reading from one loaded document must agree, as both see the same
    // shortened text.
    EXPECT_EQ(whole.readInteger("Setup", "TxStep", 0), step);
    EXPECT_EQ(whole.readInteger("Setup", "TxDelay", -1), delay);
    EXPECT_LE(whole.text().size(), IniFile::MaxSize);
    EXPECT_NE(note.find(path_), std::string::npos) << note;

    EXPECT_THROW(file.writeInteger("Setup", "TxStep", 8), FileError);
    EXPECT_EQ(test::ReadText(path_), text);

    // At the bound exactly, all of it is read and written.
    test::WriteText(path_, text.substr(0, IniFile::MaxSize - 5) + "\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.readInteger("Setup", "TxStep", 0), 7);
    // Going from 7 to 8 keeps the length, so the file is still within the bound for the read that
    // follows.
    file.writeInteger("Setup", "TxStep", 8);
    EXPECT_EQ(file.readInteger("Setup", "TxStep", 0), 8);
    // Neither the reads nor the write may print a note while the file fits.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(IniFileTest, FailedReplaceLeavesNoTemporaryFile)
{
    // A folder where the file should be: the final rename fails, also for root.
    std::filesystem::create_directory(path_);
    // The exception is caught by hand because its text is checked too; reaching ADD_FAILURE means
    // that nothing was thrown.
    try {
        IniFile(path_).writeInteger("Setup", "A", 2);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    // The one entry is the folder standing at path_ itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(IniFileTest, WriteIntoAMissingFolderNamesTheFile)
{
    // The folder missing is never made, so there is nowhere to put even a temporary file. The
    // error must still name the settings file that was asked for.
    std::string path = dir_.file("missing/vistrel.ini");
    try {
        IniFile(path).writeInteger("Setup", "A", 2);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

TEST(SettingsPath, BesideTheProgramNamedAfterIt)
{
    struct Case {
        const char* program;
        const char* settings;
    };
    // The endings scr and exe are replaced, in capitals too, while another ending such as .bundle
    // is kept as part of the name and gets .ini added. Only the file name is looked at, so the dot
    // in v1.2 does not matter.
    const Case cases[] = {
        {"/usr/lib/PICTURES.SCR", "/usr/lib/PICTURES.ini"},
        {"/opt/show/vistrel", "/opt/show/vistrel.ini"},
        {"/opt/show/my.bundle", "/opt/show/my.bundle.ini"},
        {"/opt/show/a.scr", "/opt/show/a.ini"},
        {"/opt/show/.scr", "/opt/show/.ini"},
        {"/opt/v1.2/show", "/opt/v1.2/show.ini"},
        {"relative.exe", "relative.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsPathBeside(c.program), c.settings) << c.program;
}

TEST(SettingsPath, RunningProgram)
{
    std::string self = ProgramPath();
    // On Linux this link leads to the running executable. equivalent compares the files
    // themselves, so another spelling of the path would also pass.
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe"));
    EXPECT_EQ(SettingsPath(), SettingsPathFor(self));
}

} // namespace
} // namespace vistrel
