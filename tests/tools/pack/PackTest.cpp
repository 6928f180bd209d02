/*
 * Checks the pack command from the outside: a test writes its inputs into a temporary folder, runs
 * RunPackCommand() in process and then reads the bundle back with TArchiveReader or checks the
 * exit code and message. Code 0 is success, 1 a refused input and 2 a mistake on the command line.
 * A bundle is the program's bytes followed by the archive, in which record 0 is the background and
 * the pictures start at record 1. Tests of refusals also look for files left behind. The signal
 * test starts the packer as a child process instead, since it has to interrupt it.
 */
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "tests/common/TestFiles.h"
#include "tools/pack/BundleLister.h"
#include "tools/pack/BundlePacker.h"
#include "tools/pack/BundleText.h"
#include "tools/pack/PackCommand.h"
#include "platform/files/ProgramInfo.h"
#include "tools/pack/PackError.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vistrel {
namespace {

class PackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The length is checked later: the archive begins right after the program, so
        // ArchiveStart() has to be 4321.
        test::WriteBytes(program_, std::vector<std::uint8_t>(4321, 0xCC));
        // Mode 0750. The execute bit is required of a program, and the unusual group rights let a
        // test see that the bundle takes over the mode.
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::group_exec);
        for (int i = 0; i < 3; ++i) {
            pictures_.push_back(dir_.file("pic" + std::to_string(i) + ".jpg"));
            // The sizes are 16 x 8, 17 x 9 and 18 x 10, so the width alone tells which picture a
            // record holds.
            test::WriteBytes(pictures_.back(), test::MakeJpeg(16 + i, 8 + i));
        }
        background_ = dir_.file("bg.jpeg");
        test::WriteBytes(background_, test::MakeJpeg(40, 30));
    }

    // Runs vistrel-pack; returns the exit code, output in out_ and err_.
    int pack(std::vector<std::string> arguments)
    {
        // Both streams are emptied first, so a test sees the output of its latest run alone.
        out_.str("");
        err_.str("");
        return RunPackCommand(arguments, dir_.file("vistrel-pack"), out_, err_);
    }

    std::vector<std::string> packArguments(std::vector<std::string> extra = {})
    {
        // The extra arguments come last. An option given again there, such as --program, takes the
        // place of the one set here.
        std::vector<std::string> arguments = {"-o", bundle_, "--program", program_};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    // Files whose name starts with the bundle's: the bundle and any temporary file.
    std::size_t bundleFiles() const
    {
        // Looks at the top folder alone, without its subfolders. Names that start with the
        // bundle's count, so a finished pack leaves 1 and a refused one 0.
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            count += entry.path().filename().string().starts_with("bundle");
        return count;
    }

    // Declared first: the paths below are built from it.
    test::TempDir dir_;
    std::string program_ = dir_.file("vistrel");
    std::string bundle_ = dir_.file("bundle");
    std::string background_;
    std::vector<std::string> pictures_;
    std::ostringstream out_, err_;
};

TEST_F(PackTest, RoundTripKeepsEveryPictureByteForByte)
{
    std::string about = dir_.file("about.txt");
    // Mixes a bare LF with a CR LF. The archive stores CR LF for both, as the AboutText() check
    // shows, without doubling the CR that is already there.
    test::WriteText(about, "第一行\n第二行\r\nend");
    ASSERT_EQ(pack(packArguments({"--title", "风景 Nature", "--about", about, "--background", background_,
                                  "--locked", pictures_[0], pictures_[1], pictures_[2]})),
              0)
        << err_.str();

    TArchiveReader reader(bundle_);
    reader.Open();
    EXPECT_EQ(reader.Title(), "风景 Nature");
    EXPECT_EQ(reader.AboutText(), "第一行\r\n第二行\r\nend");
    EXPECT_TRUE(reader.ExtractLocked());
    // Equal to the length of the program, which the archive follows without a gap.
    EXPECT_EQ(reader.ArchiveStart(), 4321);
    ASSERT_EQ(reader.RecordCount(), 4);
    // In record order: the background is record 0, whatever its place on the command line.
    std::vector<std::string> sources = {background_, pictures_[0], pictures_[1], pictures_[2]};
    // Picture data begins after a header of 1200 bytes and 124 bytes for each of the four records:
    // 1200 + 496 = 1696. Offsets count from the start of the archive, not of the file, where the
    // program's 4321 bytes come first.
    std::int32_t expectedOffset = 1200 + 124 * 4;
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> data = test::ReadBytes(sources[std::size_t(i)]);
        EXPECT_EQ(reader.ReadData(i), data) << "record " << i;
        EXPECT_EQ(reader.ReadRecord(i).dataOffset(), expectedOffset) << "packed in record order";
        // The next picture starts where this one ends; there is no padding between them.
        expectedOffset += std::int32_t(data.size());
        Picture picture = reader.LoadPicture(i);
        // Record i holds pictures_[i - 1], whose width is 16 + (i - 1) = 15 + i. The background is
        // 40 wide.
        EXPECT_EQ(picture.width(), i == 0 ? 40 : 15 + i);
    }
    // The program part is copied unchanged and keeps its mode.
    std::vector<std::uint8_t> bytes = test::ReadBytes(bundle_);
    // A copy that was altered in any byte could fail to run, so the whole program part is
    // compared.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4321), test::ReadBytes(program_));
    EXPECT_EQ(std::filesystem::status(bundle_).permissions(), std::filesystem::status(program_).permissions());

    ASSERT_EQ(pack({"--list", bundle_}), 0) << err_.str();
    // The listing prints a line break as the four characters \r\n, which keeps the about text on
    // one line.
    std::string expected = "title: 风景 Nature\nabout: 第一行\\r\\n第二行\\r\\nend\nlocked: yes\nrecords: 4\n";
    const char* sizes[] = {"40 x 30", "16 x 8", "17 x 9", "18 x 10"};
    // The same 1696 as above: the listing shows offsets within the archive too.
    std::size_t offset = 1696;
    for (int i = 0; i < 4; ++i) {
        std::size_t size = test::ReadBytes(sources[std::size_t(i)]).size();
        // A line holds the record number, the offset, the length in bytes and the size in pixels.
        expected += std::to_string(i) + " " + std::to_string(offset) + " " + std::to_string(size) + " " + sizes[i] + "\n";
        offset += size;
    }
    EXPECT_EQ(out_.str(), expected);
}

TEST_F(PackTest, FirstPictureServesAsBackgroundWithoutOne)
{
    ASSERT_EQ(pack(packArguments({pictures_[0], pictures_[1]})), 0) << err_.str();
    TArchiveReader reader(bundle_);
    reader.Open();
    // Two pictures make three records, because the first one is stored as the background and again
    // as a picture.
    ASSERT_EQ(reader.RecordCount(), 3);
    EXPECT_EQ(reader.ReadData(0), test::ReadBytes(pictures_[0]));
    EXPECT_EQ(reader.ReadData(1), test::ReadBytes(pictures_[0]));
    EXPECT_EQ(reader.ReadData(2), test::ReadBytes(pictures_[1]));
    EXPECT_FALSE(reader.ExtractLocked());
    EXPECT_EQ(reader.Title(), "");
}

TEST_F(PackTest, PackingABundleAgainReplacesItsArchive)
{
    ASSERT_EQ(pack(packArguments({pictures_[0], pictures_[1], pictures_[2]})), 0) << err_.str();
    std::string again = dir_.file("again");
    // The program is itself a bundle here. The packer has to take its first 4321 bytes and leave
    // the old archive out; otherwise the new one would start behind it and ArchiveStart() would be
    // larger.
    ASSERT_EQ(pack({"-o", again, "--program", bundle_, pictures_[2]}), 0) << err_.str();
    TArchiveReader reader(again);
    reader.Open();
    EXPECT_EQ(reader.ArchiveStart(), 4321);
    // The background and one picture: none of the four old records remain.
    EXPECT_EQ(reader.RecordCount(), 2);
}

TEST_F(PackTest, RefusalsLeaveNoBundleBehind)
{
    std::string notJpeg = dir_.file("photo.jpg");
    // The format is told by the content, not by the name, so the message speaks of a GIF although
    // the file is called photo.jpg.
    test::WriteText(notJpeg, "GIF89a not really a JPEG");
    std::string pngNamedJpeg = dir_.file("fake.jpeg");
    // Just the eight bytes of the PNG signature: enough to be recognised, with nothing to decode.
    test::WriteBytes(pngNamedJpeg, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    std::string longAbout = dir_.file("long.txt");
    // One byte over the 1024 that fit.
    test::WriteText(longAbout, std::string(1025, 'a'));
    std::string bigCharsAbout = dir_.file("wide.txt");
    std::string wide;
    // 513 characters of two bytes make 1026. A limit counted in characters would let this text
    // through.
    for (int i = 0; i < 513; ++i)
        wide += "图";    // two bytes each in GB2312
    test::WriteText(bigCharsAbout, wide);

    struct Case {
        std::vector<std::string> arguments;
        // A part of the expected text; the rest of the message is left open.
        const char* message;
    };
    const Case cases[] = {
        {{pictures_[0], notJpeg}, "photo.jpg cannot be packed: the GIF picture cannot be read"},
        {{"--background", pngNamedJpeg, pictures_[0]}, "fake.jpeg cannot be packed: the PNG picture cannot be read"},
        {{dir_.file("missing.jpg")}, "missing.jpg"},
        {{"--title", std::string(51, 'T'), pictures_[0]}, "title takes 51 bytes in GB2312; at most 50 fit"},
        {{"--title", "图图图图图图图图图图图图图图图图图图图图图图图图图图", pictures_[0]}, "title takes 52 bytes"},
        {{"--title", "smile 😀", pictures_[0]}, "title has characters that GB2312 cannot hold"},
        {{"--about", longAbout, pictures_[0]}, "about text takes 1025 bytes"},
        {{"--about", bigCharsAbout, pictures_[0]}, "about text takes 1026 bytes"},
        {{"--about", dir_.file("none.txt"), pictures_[0]}, "cannot read the about text file"},
    };
    for (const Case& c : cases) {
        // These lists hold no program or output, which packArguments() supplies.
        EXPECT_EQ(pack(packArguments(c.arguments)), 1) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_FALSE(std::filesystem::exists(bundle_)) << c.message;
    }
    EXPECT_EQ(bundleFiles(), 0u) << "no temporary file left";

    // A failed pack over an existing bundle keeps it.
    ASSERT_EQ(pack(packArguments({pictures_[0]})), 0);
    std::vector<std::uint8_t> before = test::ReadBytes(bundle_);
    // The good picture comes first and the bad one second. The old bundle must stay whole although
    // the request was partly fine.
    EXPECT_EQ(pack(packArguments({pictures_[1], notJpeg})), 1);
    EXPECT_EQ(test::ReadBytes(bundle_), before);
    // The one file is the old bundle itself.
    EXPECT_EQ(bundleFiles(), 1u);
}

// The output is a link (elsewhere) or a file of its own mode: the bundle replaces the
// link's target, in the target's folder, and the mode stays; a new bundle takes the
// program's mode.
TEST_F(PackTest, OutputLinkIsWrittenThroughAndTheModeKept)
{
    namespace fs = std::filesystem;
    // The link's target lies in a folder of its own, so a temporary file written beside the target
    // can be told from one written beside the link.
    fs::create_directory(dir_.path() / "shelf");
    const std::string target = dir_.file("shelf/show.bundle");
    ::chmod(program_.c_str(), 0755);
    struct Case {
        const char* name;
        bool link;
        unsigned targetMode;    // 0: no target yet
        unsigned expectedMode;
    };
    const Case cases[] = {
        {"link to a bundle", true, 0750, 0750},
        {"link to nothing yet", true, 0, 0755},
        {"bundle of its own mode", false, 0700, 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(bundle_);
        // The same two paths serve again in the next case, so what the last one left has to go.
        fs::remove(target);
        // Without a link the packer is given the target's own path.
        const std::string output = c.link ? bundle_ : target;
        if (c.link)
            fs::create_symlink("shelf/show.bundle", bundle_);
        // An existing target keeps its own mode: 0750 stays although the program has 0755. Where
        // there is no target yet, the program's 0755 is taken.
        if (c.targetMode) {
            test::WriteText(target, "old bundle");
            ::chmod(target.c_str(), c.targetMode);
        }
        ASSERT_EQ(pack({"-o", output, "--program", program_, pictures_[0]}), 0) << err_.str();
        // The link must still be a link; replacing it with a regular file would leave its target
        // untouched.
        EXPECT_EQ(fs::is_symlink(bundle_), c.link);
        TArchiveReader reader(target);
        reader.Open();
        EXPECT_EQ(reader.RecordCount(), 2);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        // The mask removes the file type bits from st_mode and keeps the permissions with the
        // set-id and sticky bits.
        EXPECT_EQ(info.st_mode & 07777, c.expectedMode);
        // The bundle is the single entry that may be in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "shelf"), {}), 1) << "no temporary file";
    }
}

// Interrupted while it writes a large bundle, the packer removes its temporary file
// and exits with 128 + the signal's number.
TEST_F(PackTest, SignalMidWriteRemovesTheTemporaryFile)
{
    namespace fs = std::filesystem;
    // A program of 1 GB (sparse here, but written out in full) takes a while to copy.
    fs::resize_file(program_, std::uintmax_t(1) << 30);
    // A folder for the output alone, so whatever appears in it comes from the packer.
    const fs::path shelf = dir_.path() / "shelf";
    fs::create_directory(shelf);
    const std::string output = (shelf / "bundle").string();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A child process is needed because the signal is meant to end the packer, not the test.
        const pid_t child = ::fork();
        if (child == 0) {
            // The child's output goes to /dev/null to keep it out of the test's own. If execl()
            // fails, the child leaves with 127, which matches none of the expected codes.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(VISTREL_PACK, "vistrel-pack", "-o", output.c_str(), "--program", program_.c_str(),
                    pictures_[0].c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait for the temporary file to hold a megabyte.
        bool writing = false;
        int status = 0;
        // Polls for up to 30 seconds. The signal has to come once writing is under way: sent
        // earlier there would be no temporary file to remove, and sent after the end nothing to
        // interrupt.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             !writing && std::chrono::steady_clock::now() < end;) {
            for (const auto& entry : fs::directory_iterator(shelf)) {
                std::error_code ignored;
                writing = writing || fs::file_size(entry.path(), ignored) >= (1u << 20);
            }
            if (!writing)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(writing) << "the packer never got to write";
        ::kill(child, signal);
        // Waits until the child has ended and collects its status; looking into the folder before
        // that would race with its cleaning up.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // True only if the process left by an exit of its own. One killed by the signal would have
        // had no chance to remove its file.
        EXPECT_TRUE(WIFEXITED(status)) << "killed by the signal, status " << status;
        // That is 130 for SIGINT, 143 for SIGTERM and 129 for SIGHUP.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_TRUE(fs::is_empty(shelf)) << "a file was left in " << shelf;
        // A file left by one signal must not make the next round fail or look as if writing had
        // begun.
        fs::remove_all(shelf);
        fs::create_directory(shelf);
    }
}

// A JPEG stream whose frame header claims another size.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    // The marker of a baseline frame header. It is followed by two bytes of length and one of
    // precision, so the height is at offsets 5 and 6 and the width at 7 and 8.
    const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
    auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(startOfFrame), std::end(startOfFrame));
    EXPECT_NE(frame, jpeg.end());
    // JPEG stores both numbers with the high byte first: 65000 is 0xFDE8, written as 0xFD and then
    // 0xE8.
    frame[5] = std::uint8_t(height >> 8);
    frame[6] = std::uint8_t(height);
    frame[7] = std::uint8_t(width >> 8);
    frame[8] = std::uint8_t(width);
    return jpeg;
}

// Each refusal names the file and the reason, writes nothing and keeps an existing bundle.
TEST_F(PackTest, PicturesTheShowWouldRefuseAreRefused)
{
    std::vector<std::uint8_t> photo = test::MakeJpeg(96, 64);
    std::string cut = dir_.file("cut.jpg");
    // Two thirds of the file: the headers are whole and the picture data breaks off.
    test::WriteBytes(cut, std::vector<std::uint8_t>(photo.begin(), photo.begin() + std::ptrdiff_t(photo.size() * 2 / 3)));
    std::string huge = dir_.file("huge.jpg");
    // The claim is over four thousand million pixels, so it is refused for its size.
    test::WriteBytes(huge, WithClaimedSize(test::MakeJpeg(8, 8), 65000, 65000));
    std::string overclaimed = dir_.file("overclaimed.jpg");
    // 40000 x 8 is just 320000 pixels, so its size is no ground for refusal. It fails in decoding,
    // because the data is that of an 8 x 8 picture.
    test::WriteBytes(overclaimed, WithClaimedSize(test::MakeJpeg(8, 8), 40000, 8));
    std::string noImage = dir_.file("noimage.jpg");
    // Cut after 200 bytes, which leaves the start of the headers.
    std::vector<std::uint8_t> header(photo.begin(), photo.begin() + 200);
    test::WriteBytes(noImage, header);

    // Sixteen pictures in the end: huge is at index 5 and cut at index 9, which stays behind it.
    // If the checks run side by side, cut may well fail first, yet huge has to be the one
    // reported.
    std::vector<std::string> many(14, pictures_[1]);
    many.insert(many.begin() + 5, huge);
    many.insert(many.begin() + 9, cut);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{pictures_[0], cut}, cut + " cannot be shown: the JPEG picture is truncated"},
        {{pictures_[0], huge}, huge + " cannot be shown: the JPEG picture claims 65000 x 65000 pixels"},
        {{overclaimed, pictures_[0]}, overclaimed + " cannot be shown: the JPEG picture cannot be decoded"},
        {{"--background", noImage, pictures_[0]}, noImage + " cannot be shown: the JPEG picture"},
        // The first failure in list order is the one reported, however the work is shared.
        {many, huge + " cannot be shown"},
    };
    // An existing bundle, so that each case is tried over it as well as with a new output.
    ASSERT_EQ(pack(packArguments({pictures_[2]})), 0) << err_.str();
    const std::vector<std::uint8_t> before = test::ReadBytes(bundle_);
    std::string fresh = dir_.file("fresh");
    for (const Case& c : cases) {
        for (const std::string& output : {fresh, bundle_}) {
            // packArguments() always writes to bundle_, so the list is put together here.
            std::vector<std::string> arguments = {"-o", output, "--program", program_};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            EXPECT_EQ(pack(arguments), 1) << c.message;
            EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        }
        // The damaged file may be named only where the expected message starts with it. In the
        // long list this shows that the later failure is not reported along with the first.
        EXPECT_EQ(err_.str().find(cut + " cannot") != std::string::npos, c.message.starts_with(cut)) << err_.str();
        EXPECT_FALSE(std::filesystem::exists(fresh)) << c.message;
        EXPECT_EQ(test::ReadBytes(bundle_), before) << c.message;
        EXPECT_EQ(bundleFiles(), 1u) << "no temporary file left";
    }
}

// A picture replaced after it was checked would put unchecked bytes in the bundle: what
// is stored is what was checked.
TEST_F(PackTest, PictureChangedAfterItsCheckIsStoredAsChecked)
{
    // Calls PackBundle() directly, because the command line offers no way to pass in a progress
    // function.
    PackRequest request{bundle_, program_, "", "", "", false, {pictures_[0], pictures_[1]}, {}};
    const std::vector<std::uint8_t> checked = test::ReadBytes(pictures_[1]);
    std::vector<std::uint8_t> photo = test::MakeJpeg(96, 64);
    // The progress function serves as the moment to act: once the last picture is reported done,
    // the file on disk is overwritten with the first 300 bytes of another JPEG.
    auto replace = [&](std::size_t done, std::size_t total) {
        if (done == total)
            test::WriteBytes(pictures_[1], std::vector<std::uint8_t>(photo.begin(), photo.begin() + 300));
    };
    PackBundle(request, replace);
    TArchiveReader reader(bundle_);
    reader.Open();
    // Record 2 is pictures_[1], after the background and pictures_[0]. It must hold the bytes read
    // before the change.
    EXPECT_EQ(reader.ReadData(2), checked);
    // The checked picture is 16 + 1 = 17 wide; the one written over it would be 96.
    EXPECT_EQ(reader.LoadPicture(2).width(), 17);
}

TEST_F(PackTest, InputsThatAreNoFitFilesAreRefused)
{
    // Named like a picture, so a check of the name alone would let it pass.
    std::string folder = dir_.file("folder.jpg");
    std::filesystem::create_directory(folder);
    std::string fifo = dir_.file("fifo.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string plain = dir_.file("plain");
    // The same bytes as the program but without the execute permission, so the mode is what gets
    // it refused.
    test::WriteBytes(plain, std::vector<std::uint8_t>(4321, 0xCC));

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--about", folder, pictures_[0]}, "the about text file " + folder + " is a folder, not a file"},
        {{"--background", folder, pictures_[0]}, "the background picture " + folder + " is a folder, not a file"},
        {{pictures_[0], folder}, "the folder " + folder + " holds no pictures"},
        {{"--program", folder, pictures_[0]}, "the program " + folder + " is a folder, not a file"},
        {{"--program", pictures_[1], pictures_[0]}, "the program " + pictures_[1] + " is not executable"},
        {{"--program", plain, pictures_[0]}, "the program " + plain + " is not executable"},
        // Opening a pipe would wait for a writer.
        {{pictures_[0], fifo}, "the picture " + fifo + " is not a regular file"},
    };
    for (const Case& c : cases) {
        // A case may bring a --program of its own. It comes after this one and is the one the
        // packer judges.
        std::vector<std::string> arguments = {"-o", bundle_, "--program", program_};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(pack(arguments), 1) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(bundleFiles(), 0u) << c.message;
    }
}

// A folder given as a picture brings the pictures the folder show would take from it.
TEST_F(PackTest, FolderPicturesArePackedInNameOrder)
{
    namespace fs = std::filesystem;
    const fs::path folder = dir_.path() / "trip";
    // Covers a folder within a folder, a hidden one, an empty one and one whose pictures are all a
    // level further down.
    for (const char* sub : {"sub", "sub/deeper", "sub/.cache", "a-empty", "nested/inner"})
        fs::create_directories(folder / sub);
    // name -> JPEG width; byte order puts capitals first, a folder's own files before
    // its subfolders.
    const std::vector<std::pair<std::string, int>> packed = {
        {"B.JPG", 20}, {"a.jpeg", 21}, {"b.jpg", 22}, {"zz.jpe", 23},
        {"nested/inner/f.jpg", 24}, {"sub/c.jpg", 25}, {"sub/deeper/d.jpg", 26},
    };
    // The widths differ, so a list of widths read from the bundle shows which files were taken and
    // in what order.
    for (const auto& [name, width] : packed)
        test::WriteBytes((folder / name).string(), test::MakeJpeg(width, 10));
    // Valid JPEGs throughout, so they can be left out only for their names: hidden, or with an
    // ending that is not taken.
    for (const char* skipped : {".hidden.jpg", "notes.txt", "raw.cr2", "sub/.cache/.e.jpg"})
        test::WriteBytes((folder / skipped).string(), test::MakeJpeg(30, 10));

    auto widths = [&] {
        TArchiveReader reader(bundle_);
        reader.Open();
        std::vector<int> found;
        // Starts at 1 because record 0 is the background, here a second copy of the first picture.
        for (std::int32_t i = 1; i < reader.RecordCount(); ++i)
            found.push_back(reader.LoadPicture(i).width());
        return found;
    };
    // Without --recursive the four files directly in the folder are taken, 20 to 23; the single
    // picture given after it adds 16. The slash at the end must make no difference.
    ASSERT_EQ(pack(packArguments({folder.string() + "/", pictures_[0]})), 0) << err_.str();
    EXPECT_EQ(widths(), (std::vector<int>{20, 21, 22, 23, 16})) << "the folder's own pictures, then the file";
    // The count names the pictures asked for; the background record is not in it.
    EXPECT_NE(out_.str().find("with 5 pictures"), std::string::npos) << out_.str();

    ASSERT_EQ(pack(packArguments({"--recursive", folder.string()})), 0) << err_.str();
    // The folder's own files come first, then nested before sub, and within sub its own file
    // before the one in deeper.
    EXPECT_EQ(widths(), (std::vector<int>{20, 21, 22, 23, 24, 25, 26}));

    // Nothing to pack, or a folder that cannot be read, is said as such.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The line break closing the first two messages matters: it shows that no hint follows. The
    // hint to add --recursive is given in the third case, where the subfolders do hold pictures.
    const Case cases[] = {
        {{(folder / "a-empty").string()}, "the folder " + (folder / "a-empty").string() + " holds no pictures\n"},
        {{"--recursive", (folder / "sub/deeper").string(), (folder / "sub/.cache").string()},
         "sub/.cache holds no pictures\n"},
        {{(folder / "sub/deeper").string(), (folder / "nested").string()},
         "nested holds no pictures; its subfolders do: add --recursive\n"},
    };
    // The bundle from the runs above has to go, or the counts of 0 below would fail.
    fs::remove(bundle_);
    for (const Case& c : cases) {
        EXPECT_EQ(pack(packArguments(c.arguments)), 1) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(bundleFiles(), 0u) << c.message;
    }
    // Lets another user pass through the temporary folder, so that the refusal comes from sub and
    // not from a folder above it.
    fs::permissions(dir_.path(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(folder / "sub", fs::perms::none);
    // Root may read a folder whatever its mode, so the command has to run as an ordinary user. The
    // exit code and the message come back joined in one string.
    const std::string unreadable = test::RunAsNobody([&] {
        std::ostringstream out, err;
        const int code = RunPackCommand({"-o", dir_.file("nobody-bundle"), "--archive-only", (folder / "sub").string()},
                                        dir_.file("vistrel-pack"), out, err);
        return std::to_string(code) + " " + err.str();
    });
    // Gives the rights back, without which the temporary folder could not be emptied.
    fs::permissions(folder / "sub", fs::perms::owner_all);
    EXPECT_NE(unreadable.find("1 vistrel-pack: cannot read the folder " + (folder / "sub").string() +
                              ": Permission denied"),
              std::string::npos)
        << unreadable;
}

// Writing the bundle over one of its inputs would destroy that input.
TEST_F(PackTest, OutputThatIsAnInputIsRefused)
{
    std::string about = dir_.file("about.txt");
    test::WriteText(about, "about");
    std::string linked = dir_.file("linked.jpg");
    // A second name for the same file: the two paths differ and neither is a link to the other, so
    // comparing path texts would miss it.
    std::filesystem::create_hard_link(pictures_[2], linked);
    std::string symlink = dir_.file("symlink.jpg");
    std::filesystem::create_symlink(pictures_[1], symlink);

    struct Case {
        std::string output;
        std::vector<std::string> arguments;
        std::string message;
    };
    // The first four give an input's own path as the output. The others name it by a hard link, by
    // a symbolic link and by a path with a dot in it.
    const Case cases[] = {
        {pictures_[0], {pictures_[1], pictures_[0]}, "is the picture " + pictures_[0]},
        {about, {"--about", about, pictures_[0]}, "is the about text file " + about},
        {background_, {"--background", background_, pictures_[0]}, "is the background picture " + background_},
        {program_, {pictures_[0]}, "is the program " + program_},
        {linked, {pictures_[1], pictures_[2]}, "the output " + linked + " is the picture " + pictures_[2]},
        {symlink, {pictures_[1]}, "the output " + symlink + " is the picture " + pictures_[1]},
        {pictures_[0], {dir_.file("./pic0.jpg")}, "is the picture " + dir_.file("./pic0.jpg")},
    };
    // Taken after the inputs and links are made, so that it stays the same if nothing is written.
    const auto files = std::distance(std::filesystem::directory_iterator(dir_.path()), {});
    for (const Case& c : cases) {
        std::vector<std::vector<std::uint8_t>> inputs;
        // The contents are kept from before the run, to show afterwards that no input was touched.
        for (const std::string& path : {program_, about, background_, pictures_[0], pictures_[1], pictures_[2]})
            inputs.push_back(test::ReadBytes(path));
        std::vector<std::string> arguments = {"-o", c.output, "--program", program_};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(pack(arguments), 1) << c.message;
        EXPECT_NE(err_.str().find(c.message + "; writing the bundle there would destroy it"), std::string::npos)
            << err_.str();
        std::size_t i = 0;
        // The same list in the same order as above, which is what lets i pair each path with its
        // saved bytes.
        for (const std::string& path : {program_, about, background_, pictures_[0], pictures_[1], pictures_[2]})
            EXPECT_EQ(test::ReadBytes(path), inputs[i++]) << c.message << ": " << path;
    }
    // The packer must not have replaced the link with a file either.
    EXPECT_TRUE(std::filesystem::is_symlink(symlink));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), files) << "no file left behind";
}

TEST_F(PackTest, TitleOfExactlyFiftyBytesFits)
{
    // The longest title that fits; those of 51 and 52 bytes are refused in the test of refusals.
    std::string title = "图图图图图图图图图图图图图图图图图图图图图图图图图";   // 25 × 2 bytes
    ASSERT_EQ(pack(packArguments({"--title", title, pictures_[0]})), 0) << err_.str();
    TArchiveReader reader(bundle_);
    reader.Open();
    EXPECT_EQ(reader.Title(), title);
}

TEST_F(PackTest, CommandLineMistakes)
{
    // These miss an output, a value, pictures or the bundle to list, use an unknown option or give
    // --list too much.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"-o"}, {"-o", "x"}, {pictures_[0]}, {"--bogus", "-o", "x", pictures_[0]}, {"--list"},
        {"--list", "x", pictures_[0]},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(pack(arguments), 2);
        EXPECT_NE(err_.str().find("usage: vistrel-pack"), std::string::npos);
    }
    // Asking for help is no mistake, even in a call that lacks pictures: the usage goes to the
    // normal output and the code is 0.
    EXPECT_EQ(pack({"-o", "x", "--help"}), 0);
    EXPECT_NE(out_.str().find("usage: vistrel-pack"), std::string::npos);
    // Several calls name x in the working folder as their output; none of them may have created
    // it.
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(PackTest, DefaultProgramIsTheVistrelBesideThePacker)
{
    // No --program is given. The packer's own path is passed as vistrel-pack in the temporary
    // folder, so the program it finds beside it is program_.
    EXPECT_EQ(pack({"-o", bundle_, pictures_[0]}), 0) << err_.str();
    std::filesystem::remove(program_);
    // With that program gone the pack fails, and the message has to name the path that was tried.
    EXPECT_EQ(pack({"-o", bundle_, pictures_[0]}), 1);
    EXPECT_NE(err_.str().find(program_), std::string::npos) << err_.str();
}

TEST_F(PackTest, AnInstalledPackerPacksTheInstalledSaver)
{
    // These are just paths handed in as the packer's own location; nothing is run from there.
    for (const char* packer : {"/usr/bin/vistrel-pack", "/opt/vistrel/bin/vistrel-pack"}) {
        // pack() is not used here, so the stream has to be emptied by hand.
        err_.str("");
        const int code = RunPackCommand({"-o", bundle_, pictures_[0]}, packer, out_, err_);
        // The result depends on the machine: with the saver installed the pack succeeds, without
        // it the message must name the path it looked for.
        if (std::filesystem::exists(kInstalledSaver))
            EXPECT_EQ(code, 0) << err_.str();
        else
            EXPECT_NE(err_.str().find(kInstalledSaver), std::string::npos) << packer << ": " << err_.str();
    }
}

TEST_F(PackTest, ProgressWhenPackingManyPictures)
{
    // The same file twelve times is enough, since the progress counts entries in the list.
    std::vector<std::string> many(12, pictures_[0]);
    ASSERT_EQ(pack(packArguments(many)), 0);
    EXPECT_NE(err_.str().find("packing pictures: 12 of 12\n"), std::string::npos) << err_.str();
    ASSERT_EQ(pack(packArguments({pictures_[0]})), 0);
    // A short pack says nothing, which keeps the error stream free for real messages.
    EXPECT_EQ(err_.str(), "");
}

// A title or about text from the file reaches the terminal as one line of plain text.
TEST_F(PackTest, ListingPrintsTitleAndAboutTextEscaped)
{
    const std::string about = dir_.file("about.txt");
    // Holds an escape sequence that sets a terminal's title, ended by a BEL, and a backslash
    // followed by n that is plain text.
    test::WriteText(about, "line one\nline \x1b]0;owned\x07two\\n");
    ASSERT_EQ(pack(packArguments({"--title", "a\nb \x1b[2J\tc\x7f", "--about", about, pictures_[0]})), 0)
        << err_.str();
    ASSERT_EQ(pack({"--list", bundle_}), 0) << err_.str();
    const std::string listing = out_.str();
    // Three things differ from the input: the about text's LF became CR LF when stored, control
    // characters are printed as escapes, and the backslash is doubled so that it does not read as
    // a line break.
    EXPECT_TRUE(listing.starts_with("title: a\\nb \\x1b[2J\\tc\\x7f\n"
                                    "about: line one\\r\\nline \\x1b]0;owned\\x07two\\\\n\n"
                                    "locked: no\n"))
        << listing;

    // The second literal is split because a hex escape takes in the hex digits after it, here 3
    // and 1. The string with a zero byte needs its length given, or it would end after the a.
    const std::pair<std::string, std::string> cases[] = {
        {"plain 风景", "plain 风景"},
        {"\xC2\x9B" "31m", "\\u009b31m"},       // C1 CSI
        {"\xC2\xA0", "\xC2\xA0"},               // no-break space is text
        {std::string("a\0b", 3), "a\\x00b"},
        {"\\x1b", "\\\\x1b"},                 // an escape cannot be faked
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(EscapedLine(text), line) << text;
}

TEST_F(PackTest, ListingDamagedBundlesFailsWithTheReadersText)
{
    // Two pictures make records 0 to 2, so the last picture is the record 2 named in the message
    // below.
    ASSERT_EQ(pack(packArguments({pictures_[0], pictures_[1]})), 0);
    std::vector<std::uint8_t> bytes = test::ReadBytes(bundle_);
    // Cut the data of the last picture: the header copy no longer follows it.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1300);
    // The archive ends with a copy of its 1200-byte header. The cut of 1300 bytes took that copy
    // and 100 bytes of picture data; putting the copy back leaves the data alone too short.
    cut.insert(cut.end(), bytes.end() - 1200, bytes.end());
    test::WriteBytes(bundle_, cut);
    EXPECT_EQ(pack({"--list", bundle_}), 1);
    EXPECT_NE(err_.str().find("the picture archive is damaged: picture 2"), std::string::npos) << err_.str();

    // A program that was never packed gets a message of its own, apart from that for damage.
    EXPECT_EQ(pack({"--list", program_}), 1);
    EXPECT_NE(err_.str().find("no picture archive is attached to this program"), std::string::npos);
}

TEST(BundleText, AboutTextLineBreaksAndMarks)
{
    // Bare LF and CR LF both become CR LF, also at the very end of the text.
    EXPECT_EQ(EncodeBundleText("", "a\nb\r\nc\n").aboutGb, "a\r\nb\r\nc\r\n");
    // The UTF-8 byte order mark that some editors put in front is dropped.
    EXPECT_EQ(EncodeBundleText("", "\xEF\xBB\xBFhi").aboutGb, "hi");
    EXPECT_EQ(EncodeBundleText("风", "").titleGb, "\xB7\xE7");
    // A zero byte inside the text is refused rather than cutting the text short.
    EXPECT_THROW(EncodeBundleText("", std::string("a\0b", 3)), PackError);
    // The byte 0xFF does not occur in valid UTF-8.
    EXPECT_THROW(EncodeBundleText("\xFF", ""), PackError);
    // 1024 bytes only after CR LF: the limit counts what is stored.
    EXPECT_THROW(EncodeBundleText("", std::string(1023, 'a') + "\n"), PackError);
    // 1022 letters and a CR LF make exactly 1024, the most that fits; the line above comes to
    // 1025.
    EXPECT_EQ(EncodeBundleText("", std::string(1022, 'a') + "\n").aboutGb.size(), 1024u);
}

} // namespace
} // namespace vistrel
