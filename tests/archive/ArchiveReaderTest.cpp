/*
 * Tests TArchiveReader on archives that ArchiveFixture builds and the fixture class writes to a
 * temporary file. Pictures differ in width, so a decoded picture gives away the record it came
 * from. The tests cover the order of the slideshow, direct access by index, the header's texts and
 * lock byte, and the errors for damaged or missing files. Damage is done to the finished bytes
 * through the offset functions, so the rest of the file stays valid.
 */
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "platform/files/FileError.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/common/TestFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace vistrel {
namespace {

using test::ArchiveFixture;

// Record i holds a JPEG 8 + i pixels wide, so a loaded picture tells its record.
ArchiveFixture FixtureWithRecords(int count)
{
    ArchiveFixture fixture;
    for (int i = 0; i < count; ++i)
        fixture.pictures.push_back(test::MakeJpeg(8 + i, 8));
    return fixture;
}

int RecordOf(const Picture& picture)
{
    // Undoes the width rule of FixtureWithRecords: a picture 11 pixels wide is record 3.
    return picture.width() - 8;
}

// The order of the members matters: path_ is made from dir_, and the reader is destroyed before
// the folder is removed.
class ArchiveReaderTest : public ::testing::Test {
protected:
    TArchiveReader& open(const ArchiveFixture& fixture) { return open(fixture.build()); }

    TArchiveReader& open(const std::vector<std::uint8_t>& bytes)
    {
        test::WriteBytes(path_, bytes);
        // Replaces the reader of an earlier call, so a reference returned by that call is no
        // longer valid.
        reader_ = std::make_unique<TArchiveReader>(path_);
        reader_->Open();
        return *reader_;
    }

    std::vector<int> loadNext(TArchiveReader& reader, int times)
    {
        std::vector<int> records;
        for (int i = 0; i < times; ++i)
            records.push_back(RecordOf(reader.LoadNext()));
        return records;
    }

    test::TempDir dir_;
    std::string path_ = dir_.file("bundle");
    std::unique_ptr<TArchiveReader> reader_;
};

TEST_F(ArchiveReaderTest, LoadNextCyclesThroughTheSlideshowRecords)
{
    TArchiveReader& reader = open(FixtureWithRecords(12));
    // Twelve records have the indices 0 to 11, but the slideshow starts at 1: after 11 comes 1
    // again, and record 0 does not turn up.
    EXPECT_EQ(loadNext(reader, 13), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));
}

TEST_F(ArchiveReaderTest, StepBackGoesOnePictureBackAndMixesWithPagingForward)
{
    TArchiveReader& reader = open(FixtureWithRecords(12));
    EXPECT_EQ(loadNext(reader, 1), std::vector<int>{1});
    // Record 1 was shown last, so one picture back is 11, around the end. The cursor already stood
    // on 2, which means that StepBack has to move it by two places.
    reader.StepBack();
    EXPECT_EQ(loadNext(reader, 1), std::vector<int>{11});
    reader.StepBack();
    EXPECT_EQ(loadNext(reader, 1), std::vector<int>{10});
    // Going forward from 10 crosses the end again, 11 and then 1, and the step back that follows
    // must return over the same boundary.
    EXPECT_EQ(loadNext(reader, 2), (std::vector<int>{11, 1}));
    reader.StepBack();
    EXPECT_EQ(loadNext(reader, 1), std::vector<int>{11});
}

TEST_F(ArchiveReaderTest, SingleSlideshowPictureAlwaysComesBack)
{
    // Two records leave just record 1 for the slideshow, so every step in either direction has to
    // wrap onto it.
    TArchiveReader& reader = open(FixtureWithRecords(2));
    EXPECT_EQ(loadNext(reader, 3), (std::vector<int>{1, 1, 1}));
    reader.StepBack();
    EXPECT_EQ(reader.Cursor(), 1);
    EXPECT_EQ(loadNext(reader, 1), std::vector<int>{1});
}

TEST_F(ArchiveReaderTest, RecordsAndDataAreReadWithoutMovingTheCursor)
{
    ArchiveFixture fixture = FixtureWithRecords(4);
    TArchiveReader& reader = open(fixture);
    EXPECT_EQ(reader.RecordCount(), 4);
    // The fixture's program part is 3000 bytes long by default, and the archive begins right
    // behind it.
    EXPECT_EQ(reader.ArchiveStart(), 3000);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reader.ReadData(i), fixture.pictures[std::size_t(i)]) << "record " << i;
        EXPECT_EQ(RecordOf(reader.LoadPicture(i)), i);
    }
    // The cursor still stands on the first slideshow record, although all four records were read
    // and decoded above.
    EXPECT_EQ(reader.Cursor(), 1);
}

TEST_F(ArchiveReaderTest, FindsDataWhereverDataOffsetPoints)
{
    ArchiveFixture fixture = FixtureWithRecords(5);
    fixture.dataInReverseOrder = true;
    TArchiveReader& reader = open(fixture);
    // Proves that the fixture really is reversed: record 2's data comes before record 1's. A
    // reader that took the data in directory order would then fail below.
    EXPECT_GT(reader.ReadRecord(1).dataOffset(), reader.ReadRecord(2).dataOffset());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reader.ReadData(i), fixture.pictures[std::size_t(i)]) << "record " << i;
}

TEST_F(ArchiveReaderTest, HeaderFields)
{
    struct Case {
        const char* name;
        std::string titleGb;
        std::string aboutGb;
        std::uint8_t locked;
        std::string title;
        std::string about;
        bool extractLocked;
    };
    const std::string fullTitle(50, 'T');
    const std::string fullAbout(1024, 'a');   // no zero byte at all
    // Any lock byte other than 0 counts as locked. GB2312 text comes back as UTF-8, and a byte
    // that cannot be decoded becomes U+FFFD. The literal with \xFF is split because the b after it
    // would otherwise be read as another hex digit.
    const Case cases[] = {
        {"empty title", "", "", 0, "", "", false},
        {"title of 50 bytes", fullTitle, "", 0, fullTitle, "", false},
        {"about text filling its field", "", fullAbout, 0, "", fullAbout, false},
        {"GB2312 text and CR LF", "\xB7\xE7\xBE\xB0", "\xC4\xE3\xBA\xC3\r\nok", 1, "风景", "你好\r\nok", true},
        {"lock byte 2", "", "", 2, "", "", true},
        {"lock byte 255", "", "", 255, "", "", true},
        {"undecodable bytes", "a\xFF" "b", "\x81", 0, "a\xEF\xBF\xBD" "b", "\xEF\xBF\xBD", false},
    };
    for (const Case& c : cases) {
        ArchiveFixture fixture = FixtureWithRecords(2);
        fixture.titleGb = c.titleGb;
        fixture.aboutGb = c.aboutGb;
        fixture.extractLocked = c.locked;
        TArchiveReader& reader = open(fixture);
        EXPECT_EQ(reader.Title(), c.title) << c.name;
        EXPECT_EQ(reader.AboutText(), c.about) << c.name;
        EXPECT_EQ(reader.ExtractLocked(), c.extractLocked) << c.name;
    }
}

TEST_F(ArchiveReaderTest, TitleLengthByteBeyondCapacityReadsOnlyTheField)
{
    ArchiveFixture fixture = FixtureWithRecords(2);
    fixture.titleGb = std::string(50, 'T');
    std::vector<std::uint8_t> bytes = fixture.build();
    // Sets the length byte in both headers, since headers that differ would be taken for no
    // archive at all. The length claims 255 bytes where the field has 50, and the title must stop
    // at the field's end.
    bytes[test::FirstHeaderOffset(bytes) + ArchiveHeader::TitleOffset] = 255;
    bytes[test::HeaderCopyOffset(bytes) + ArchiveHeader::TitleOffset] = 255;
    EXPECT_EQ(open(bytes).Title(), std::string(50, 'T'));
}

TEST_F(ArchiveReaderTest, ReadsTheRunningProgramByDefault)
{
    TArchiveReader reader;
    // The test program carries no archive.
    EXPECT_THROW(reader.Open(), NoArchiveError);
}

// Damaged files: each must raise an error a user understands, never read outside the
// file, never allocate beyond it.
struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* message;    // part of the error text
    // Open checks the headers and the size of the directory, while a record's offset and size are
    // checked when its data is read. A bad record therefore passes Open.
    bool atOpen;            // raised by Open, otherwise by ReadData(1)
};

TEST_F(ArchiveReaderTest, DamagedArchivesRaiseClearErrors)
{
    using namespace test;
    // Changes to the end copy alone test how an archive is recognised. RecordCount is changed in
    // both headers, so that they still match and the check of the count is reached. Cutting the
    // file to 2399 bytes leaves nothing but part of the 3000 program bytes.
    const Damage damages[] = {
        {"no archive: plain program", [](auto& f) { f.assign(5000, 0x7F); },
         "no picture archive is attached to this program", true},
        {"no archive: shorter than two headers", [](auto& f) { f.resize(2399); },
         "no picture archive is attached to this program", true},
        {"no archive: empty file", [](auto& f) { f.clear(); },
         "no picture archive is attached to this program", true},
        {"header copy differs from the first header",
         [](auto& f) { f[HeaderCopyOffset(f) + 10] ^= 1; }, "no picture archive is attached to this program", true},
        {"ArchiveStart negative", [](auto& f) { PokeInt32(f, HeaderCopyOffset(f) + ArchiveHeader::ArchiveStartOffset, -5); },
         "no picture archive is attached to this program", true},
        {"ArchiveStart past the end",
         [](auto& f) { PokeInt32(f, HeaderCopyOffset(f) + ArchiveHeader::ArchiveStartOffset, 0x7FFFFFFF); },
         "no picture archive is attached to this program", true},
        {"RecordCount 1", [](auto& f) { PokeHeaderInt32(f, ArchiveHeader::RecordCountOffset, 1); },
         "the picture archive is damaged: it holds 1 records", true},
        {"RecordCount negative", [](auto& f) { PokeHeaderInt32(f, ArchiveHeader::RecordCountOffset, -3); },
         "the picture archive is damaged", true},
        {"RecordCount larger than the file",
         [](auto& f) { PokeHeaderInt32(f, ArchiveHeader::RecordCountOffset, 0x7FFFFFFF); },
         "the picture archive is damaged: its directory of 2147483647 records does not fit", true},
        {"DataOffset negative", [](auto& f) { PokeInt32(f, RecordOffset(f, 1) + PictureRecord::DataOffsetOffset, -1); },
         "the picture archive is damaged: picture 1", false},
        {"DataOffset into the header copy",
         [](auto& f) {
             // Offsets count from the first header, so this distance points at the first byte of
             // the header copy, which is inside the file but no longer picture data.
             auto copy = std::int32_t(HeaderCopyOffset(f) - FirstHeaderOffset(f));
             PokeInt32(f, RecordOffset(f, 1) + PictureRecord::DataOffsetOffset, copy);
         },
         "lies outside the archive", false},
        {"DataSize negative", [](auto& f) { PokeInt32(f, RecordOffset(f, 1) + PictureRecord::DataSizeOffset, -100); },
         "lies outside the archive", false},
        {"DataSize huge",
         [](auto& f) { PokeInt32(f, RecordOffset(f, 1) + PictureRecord::DataSizeOffset, 0x7FFFFFFF); },
         "lies outside the archive", false},
        {"DataOffset and DataSize summing past 32 bits",
         [](auto& f) {
             // The sum is 0xFFFFFE00, which is -512 as a signed 32-bit number. A bounds check done
             // in 32 bits would let it through.
             PokeInt32(f, RecordOffset(f, 1) + PictureRecord::DataOffsetOffset, 0x7FFFFF00);
             PokeInt32(f, RecordOffset(f, 1) + PictureRecord::DataSizeOffset, 0x7FFFFF00);
         },
         "lies outside the archive", false},
    };
    for (const Damage& damage : damages) {
        // Built anew for each case, so that no damage carries over to the next.
        std::vector<std::uint8_t> bytes = FixtureWithRecords(3).build();
        damage.apply(bytes);
        test::WriteBytes(path_, bytes);
        TArchiveReader reader(path_);
        try {
            reader.Open();
            if (!damage.atOpen)
                reader.ReadData(1);
            ADD_FAILURE() << damage.name << ": no error";
        } catch (const ArchiveError& error) {
            // The text is searched for a part only, as messages may go on with details such as
            // numbers.
            EXPECT_NE(std::string(error.what()).find(damage.message), std::string::npos)
                << damage.name << ": " << error.what();
        }
    }
}

TEST_F(ArchiveReaderTest, DataThatIsNoJpegNamesThePicture)
{
    ArchiveFixture fixture = FixtureWithRecords(3);
    // Replaces the data of record 2, the last of the slideshow, with bytes that are no JPEG.
    // Offset and size stay valid, so the fault shows up in decoding and not in Open.
    fixture.pictures[2] = std::vector<std::uint8_t>(500, 0x41);
    TArchiveReader& reader = open(fixture);
    EXPECT_EQ(RecordOf(reader.LoadNext()), 1);
    try {
        reader.LoadNext();
        ADD_FAILURE() << "no error";
    } catch (const DamagedArchiveError& error) {
        EXPECT_NE(std::string(error.what()).find("picture 2 is not a valid JPEG picture"), std::string::npos)
            << error.what();
    }
    // The failed picture is passed over: the cursor has moved on, so the next call
    // gives the picture after it instead of failing again.
    EXPECT_EQ(reader.Cursor(), 1);
    EXPECT_EQ(RecordOf(reader.LoadNext()), 1);
}

TEST_F(ArchiveReaderTest, RecordIndexOutsideTheDirectoryIsRefused)
{
    TArchiveReader& reader = open(FixtureWithRecords(3));
    // Three records have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(reader.ReadRecord(3), ArchiveError);
    EXPECT_THROW(reader.ReadRecord(-1), ArchiveError);
}

TEST_F(ArchiveReaderTest, MissingFileRaisesTheFileError)
{
    // The constructor stands outside the try block: it must not throw, and the missing file is
    // reported by Open. The error has to name the path.
    TArchiveReader reader(dir_.file("missing"));
    try {
        reader.Open();
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(dir_.file("missing")), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace vistrel
