/*
 * Tests the picture transition renderer at two levels: direct calls that compose a frame, contact
 * sheet or animation and compare its pixels, and whole command runs judged by exit code, messages
 * and files written. The fixture gives each test a fresh folder holding two pictures of equal size
 * and a smaller one, and most tests build an argument list, parse or run it, then decode the
 * result. Two tests fork: one needs a mount of its own, the other a real terminal on standard
 * error. A child cannot report failures through the parent's test framework, so its findings
 * return as text or an exit status.
 */
#include "tools/render/Animation.h"
#include "tools/render/ContactSheet.h"
#include "tools/render/FrameRender.h"
#include "tools/render/RenderCommand.h"
#include "tools/render/RenderOptions.h"

#include "platform/files/ProgramInfo.h"
#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"
#include "tests/common/PrivateMountNamespace.h"
#include "tests/picshow/EngineTestHost.h"
#include "tests/platform/raster/ClaimingPictures.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tools/vips/VipsPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;
using test::codedBitmap;
using test::sameBitmap;

// A file that cannot be opened gives an empty vector, just as an empty file does, so comparing two
// results does not by itself prove that the file exists.
std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A 128 KB file system on `folder`, in a mount namespace of this process's own; empty
// when it is there, else why not.
std::string mountSmallDisk(const fs::path& folder)
{
    // The private namespace has to come first: the mount then stays invisible to the rest of the
    // system and goes away with the process. A failure here returns before anything is mounted.
    try {
        test::EnterPrivateMountNamespace();
    } catch (const std::exception& e) {
        return e.what();
    }
    if (::mount("vistrel-test", folder.c_str(), "tmpfs", 0, "size=128k") != 0)
        return std::string("cannot mount a small file system: ") + std::strerror(errno);
    return {};
}

// The part of `bitmap` at (x, y) of width x height.
Bitmap24 cropped(const Bitmap24& bitmap, int x, int y, int width, int height)
{
    // There is no clamping, so the caller must pass a rectangle that lies wholly inside `bitmap`.
    Bitmap24 part(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            part.setPixel(column, row, bitmap.pixel(x + column, y + row));
    return part;
}

// The pictures are members, built before SetUp saves them, so a test can compare a result with the
// exact pixels the renderer was given. A new fixture object serves each test; only the folder name
// is shared, and TearDown empties it for the next.
class RenderTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process reuse the name, which works because each removes the folder
        // when it ends.
        dir = fs::temp_directory_path() / ("vistrel-render-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        SaveBmp(oldPic, path("old.bmp"));
        SaveBmp(newPic, path("new.bmp"));
        // 30 x 20 against the 40 x 30 of the other two: the single frame test needs a size that
        // does not match, the sheet and animation tests one that equals their cell.
        SaveBmp(codedBitmap(30, 20, 3), path("small.bmp"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Only joins the names; nothing is created, so it also serves for files that must be missing.
    std::string path(const char* name) const { return (dir / name).string(); }

    // Runs vistrel-render; its output in `out` and `err`.
    int render(const std::vector<std::string>& args, bool terminal = false)
    {
        // Both streams are emptied first, so after a second call in the same test they hold that
        // run's text alone. `terminal` stands in for standard error being a terminal, which a
        // string stream cannot be.
        out.str("");
        err.str("");
        return RunRenderCommand(args, out, err, terminal);
    }

    // Takes the base list by value, so one shared set of arguments can be extended differently for
    // each case without the cases affecting one another.
    static std::vector<std::string> withArgs(std::vector<std::string> args, std::initializer_list<std::string> more)
    {
        args.insert(args.end(), more);
        return args;
    }

    // Goes through the real parser instead of filling the fields, so a style or progress out of
    // range throws here, before any rendering.
    RenderOptions options(int style, int progress, const char* newName = "new.bmp") const
    {
        return parseRenderOptions({"--old", path("old.bmp"), "--new", path(newName), "--style",
                                   std::to_string(style), "--progress", std::to_string(progress),
                                   "-o", path("out.bmp")});
    }

    fs::path dir;
    std::ostringstream out, err;
    // Same size but different content: a frame of two pictures needs equal sizes, and the
    // comparisons need pixels that tell old from new.
    const Bitmap24 oldPic = codedBitmap(40, 30, 1);
    const Bitmap24 newPic = codedBitmap(40, 30, 2);
};

TEST_F(RenderTool, ComposesTheFrameOfTheStyle)
{
    // Progress 50 is deliberate: an instant style must already show the whole new picture halfway,
    // where a gradual one would still mix the two.
    EXPECT_TRUE(sameBitmap(renderFrame(options(0, 50)), newPic));   // instant
    EXPECT_TRUE(sameBitmap(renderFrame(options(60, 0)), oldPic));   // region style at 0
}

TEST_F(RenderTool, SeedFixesTheFramesOfTheRandomStyles)
{
    // Sets the seed on the parsed options and renders from scratch, so two calls with equal
    // arguments match only if no random state carries over between them.
    auto seeded = [&](int style, unsigned seed) {
        RenderOptions o = options(style, 50);
        o.seed = seed;
        return renderFrame(o);
    };
    for (int style : {65, 109, 127}) { // jagged, jagged lattice, random blocks
        // Both checks are needed. The first alone would pass if the seed were ignored in favour of
        // a constant, the second alone if each frame were simply different.
        EXPECT_TRUE(sameBitmap(seeded(style, 9), seeded(style, 9))) << style;
        EXPECT_FALSE(sameBitmap(seeded(style, 9), seeded(style, 10))) << style;
    }
}

TEST_F(RenderTool, RefusesPicturesOfDifferentSizes)
{
    // Caught by hand instead of with EXPECT_THROW because the text matters too: any other runtime
    // error, such as an unreadable file, must not pass for the size check.
    try {
        renderFrame(options(3, 50, "small.bmp"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("differ in size"), std::string::npos) << e.what();
    }
}

// A 2.6 MB PNG claiming 30000 x 30000 pixels is refused from its header, not after
// 3.5 GB of decoding, and the error names the file and its kind.
TEST_F(RenderTool, RefusesADecompressionBombByItsHeader)
{
    const std::string bomb = path("bomb.png");
    const std::vector<std::uint8_t> bytes = test::PictureClaiming(PictureFormat::Png, 30000, 30000, 2'600'000);
    // The stream is a temporary, closed at the end of this statement, so the bytes are flushed to
    // the file before loadPicture opens it.
    std::ofstream(bomb, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    try {
        loadPicture(bomb);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(bomb), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("the PNG picture claims 30000 x 30000 pixels"), std::string::npos)
            << e.what();
    }
}

TEST_F(RenderTool, WritesBmpAndPngLosslessly)
{
    writeFrame(newPic, path("out.bmp"));
    std::ifstream in(path("out.bmp"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(sameBitmap(DecodeBmp(bytes), newPic));

    for (const char* lossless : {"out.png", "out.webp"}) {
        // decodePicture gets bytes without a name, so a match also shows that the content really
        // is in a format it recognises, not merely that the file has the right ending.
        writeFrame(newPic, path(lossless));
        EXPECT_TRUE(sameBitmap(decodePicture(readBytes(path(lossless))), newPic)) << lossless;
    }
    // A still frame cannot be written as GIF, although the same ending is accepted for an
    // animation.
    EXPECT_THROW(writeFrame(newPic, path("out.gif")), std::runtime_error);
}

// A full disk (a tiny file system of its own, mounted in a mount namespace of the
// child's) fails the write with the file's name and keeps the previous output whole.
TEST_F(RenderTool, FullDiskKeepsThePreviousOutput)
{
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);
    // Noise: 360 KB as BMP and about as much as PNG.
    Bitmap24 large(400, 300);
    // A fixed start makes the same noise on every run, and the unsigned product wraps at 32 bits
    // by definition. The upper three bytes are used because the lowest bits of such a generator
    // repeat quickly. The first step gives 1664525 + 1013904223 = 1015568748, hence the bytes 60,
    // 136 and 89. Noise barely compresses, so the PNG overflows the disk as the BMP does.
    std::uint32_t noise = 1;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            large.setPixel(x, y, {std::uint8_t(noise >> 24), std::uint8_t(noise >> 16), std::uint8_t(noise >> 8)});
        }
    std::string result;
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The mount namespace belongs to a process, so the work is done in a child and the test
    // process keeps its own view of the file system. The child must leave through _exit: returning
    // would run TearDown and delete the folder the parent still uses.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The report collects every complaint and stays empty on success. A mount that fails lands
        // in it too, so the test then fails with the reason instead of passing without having
        // tried anything.
        std::string report = mountSmallDisk(disk);
        if (report.empty()) {
            for (const char* name : {"out.bmp", "out.png"}) {
                const std::string out = (disk / name).string();
                // The small picture needs 40 * 30 * 3 = 3600 bytes plus a header and fits in the
                // 128 KB; the large one needs 400 * 300 * 3 = 360000 as BMP and cannot. This first
                // write provides the output that must survive.
                writeFrame(newPic, out);
                const std::vector<std::uint8_t> before = readBytes(out);
                try {
                    writeFrame(large, out);
                    report += std::string(name) + " written; ";
                } catch (const std::exception& e) {
                    if (std::string(e.what()).find(out) == std::string::npos)
                        report += std::string(name) + " error without the name: " + e.what() + "; ";
                }
                if (readBytes(out) != before)
                    report += std::string(name) + " changed; ";
                // The earlier output must be the sole entry. A partly written temporary file left
                // behind by the failed write would make the count 2.
                if (std::distance(fs::directory_iterator(disk), {}) != 1)
                    report += std::string(name) + " left files; ";
                // Frees the space and restores an empty disk, without which the count of one entry
                // would be wrong for the next name.
                fs::remove(out);
            }
        }
        const ssize_t ignored = ::write(pipe[1], report.data(), report.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe[1]);
    char buffer[1024];
    // Reading stops at end of file, which comes only when no write end is open; that is why the
    // parent closes its own copy first. Waiting for the child comes after, so a long report cannot
    // block it on a full pipe.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, std::size_t(got));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Comparing with the empty string, instead of testing for emptiness, makes a failure print the
    // child's whole report.
    EXPECT_EQ(result, "");
}

TEST(RenderOptions, RejectsMissingOrBadValues)
{
    // Each row should break one rule and be valid otherwise, so that the error can come from that
    // rule alone. With --styles 1-127 and --step 5 an animation has 1 + 127 * 20 = 2541 frames,
    // which at 4000 rows each make 10164000 rows, although the cell itself is only 8 pixels wide.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "-o", "c.png"}, // no --progress
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "101", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "x3", "--progress", "5", "-o", "c.png"},
        // Beyond the catalogue: the frame would be picture A unchanged.
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "128", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "255", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "120-128", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "3,200", "--animate", "c.webp"},
        // An animation whose encoding would take gigabytes, or whose frames are more
        // than the encoder takes (it wrote a broken file and said nothing).
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--cell", "4096x4096", "--animate", "c.webp"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--cell", "4097x2048", "--animate", "c.gif"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "1-127", "--step", "5", "--cell", "8x4000", "--animate",
         "c.webp"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "--step", "0", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o", "c.png", "--speed", "2"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "9-3", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "9", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "1-9", "--cell", "0x20", "--progress", "5", "-o", "c.png"},
        // One or the other, each once; a name whose format is known.
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--styles", "1-9", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--styles", "1-9", "--style", "3", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--old", "x.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--new", "x.bmp", "--style", "3", "--progress", "5", "-o", "c.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o", "c.png", "-o", "d.png"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o", "c.jpg"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o", "c"},
        {"--old", "a.bmp", "--new", "b.bmp", "--style", "3", "--progress", "5", "-o", "out.png/c"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(parseRenderOptions(args), UsageError) << ::testing::PrintToString(args);

    // Style 127 and progress 100 are the upper ends that must still be accepted; 128 and 101 are
    // refused above.
    const RenderOptions o = parseRenderOptions(
        {"--old", "a.bmp", "--new", "b.jpg", "--style", "127", "--progress", "100", "--step", "30", "--seed", "9", "-o", "c.png"});
    EXPECT_EQ(o.style, 127);
    EXPECT_EQ(o.progress, 100);
    EXPECT_EQ(o.step, 30);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_FALSE(o.lastStyle);

    const RenderOptions sheet = parseRenderOptions({"--old", "a.bmp", "--new", "b.jpg", "--styles", "58-127",
                                                    "--cell", "64x40", "--progress", "50", "-o", "s.png"});
    // A range puts its lower end in `style` and its upper end in `lastStyle`, which tests as false
    // when a single style was given.
    EXPECT_EQ(sheet.style, 58);
    EXPECT_EQ(sheet.lastStyle, 127);
    EXPECT_EQ(sheet.cellWidth, 64);
    EXPECT_EQ(sheet.cellHeight, 40);

    // The new picture, style and output are absent here, so asking for help has to lift the check
    // for required options; --version below does so with no other argument at all.
    for (const char* help : {"-h", "--help"})
        EXPECT_TRUE(parseRenderOptions({"--old", "a.bmp", help}).help) << help;
    EXPECT_TRUE(parseRenderOptions({"--version"}).version);
    EXPECT_NO_THROW(parseRenderOptions({"--old", "a.bmp", "--new", "b.bmp", "--styles", "1-127", "--cell",
                                        "3840x2160", "--animate", "c.webp"}));
    // A contact sheet's cells are not held frame by frame.
    EXPECT_NO_THROW(parseRenderOptions({"--old", "a.bmp", "--new", "b.bmp", "--styles", "1-2", "--cell", "4096x4096",
                                        "--progress", "5", "-o", "c.png"}));
}

TEST_F(RenderTool, ContactSheetHoldsOneLabelledCellPerStyle)
{
    // Written in the format its name asks for.
    for (const char* out : {"s.bmp", "s.PNG", "s.webp"}) {
        // The old picture is 40 x 30 and the new one 30 x 20, a pair that a single frame refuses.
        // The upper case ending in the list must choose PNG just as a lower case one would.
        const std::vector<std::string> args = {"--old", path("old.bmp"), "--new", path("small.bmp"), "--styles",
                                               "1-2", "--cell", "30x20", "--progress", "40", "-o", path(out)};
        ASSERT_EQ(render(args), 0) << err.str();
        // The same arguments are rendered a second time in memory, so the file is compared with
        // what the sheet should hold, independent of how it was encoded.
        const Bitmap24 expected = renderContactSheet(parseRenderOptions(args));
        EXPECT_TRUE(sameBitmap(decodePicture(readBytes(path(out))), expected)) << out;
    }
    // Pictures of different sizes are fine here: each is cropped and scaled to the cell.
    RenderOptions o = parseRenderOptions({"--old", path("old.bmp"), "--new", path("small.bmp"), "--styles",
                                          "0-2", "--cell", "30x20", "--progress", "0", "-o", path("s.png")});
    const Bitmap24 sheet = renderContactSheet(o);
    // Three styles of 30 pixels stand side by side, 90 in all, and each cell has a label strip of
    // 16 rows above its 20 rows of picture.
    EXPECT_EQ(sheet.width(), 3 * 30);
    EXPECT_EQ(sheet.height(), 20 + 16);
    // Style 0 without a handler shows the new picture whole, style 1 at Progress 0 the old.
    const Bitmap24 small = codedBitmap(30, 20, 3);
    // Row 16 + 7 skips the label strip, so this is pixel (5, 7) of the first cell. The new picture
    // has exactly the cell's size, so its pixels arrive unscaled and can be compared one to one.
    const Rgb instant = sheet.pixel(5, 16 + 7);
    EXPECT_EQ(instant, small.pixel(5, 7));
    EXPECT_NE(sheet.pixel(30 + 5, 16 + 7), instant);
    // The labels are drawn: light text on the grey strip above each cell.
    int light = 0;
    // Counts bright pixels instead of matching glyphs, so the test does not depend on the font;
    // only the 30 x 16 strip above the first cell is searched.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x)
            light += sheet.pixel(x, y).r > 200;
    EXPECT_GT(light, 10) << "no label text above the first cell";

    // One seeded sequence runs across the cells: the random blocks drawn after a jagged
    // lattice are not those drawn first.
    auto sheetOf = [&](const char* styles) {
        // The seed is the same for each sheet, which leaves the number of cells drawn earlier as
        // the only reason for a cell of style 127 to differ.
        return renderContactSheet(parseRenderOptions({"--old", path("old.bmp"), "--new", path("small.bmp"),
                                                      "--styles", styles, "--cell", "30x20", "--progress",
                                                      "50", "--seed", "9", "-o", path("s.png")}));
    };
    const Bitmap24 blocksFirst = cropped(sheetOf("127-127"), 0, 16, 30, 20);
    // Shows first that an equal sheet repeats exactly; otherwise the difference found next would
    // prove nothing.
    EXPECT_TRUE(sameBitmap(cropped(sheetOf("127-127"), 0, 16, 30, 20), blocksFirst));
    // In 109-127 style 127 has index 127 - 109 = 18, so its cell starts at x = 18 * 30 = 540,
    // below the label rows.
    EXPECT_FALSE(sameBitmap(cropped(sheetOf("109-127"), 18 * 30, 16, 30, 20), blocksFirst));
    // A list picks the styles in its order.
    EXPECT_TRUE(sameBitmap(cropped(sheetOf("127,3"), 0, 16, 30, 20), blocksFirst));
}

// Every frame of each transition, the pictures taking turns, as the held run steps it.
TEST_F(RenderTool, AnimationHoldsEveryFrameOfEachTransition)
{
    const std::vector<std::string> args = {"--old", path("old.bmp"), "--new", path("small.bmp"), "--styles", "3,60",
                                           "--cell", "30x20", "--step", "25", "--delay", "50"};
    AnimationFrames frames(parseRenderOptions(withArgs(args, {"--animate", path("a.webp")})));
    // One opening picture, then four frames for each of the two transitions: step 25 gives
    // progress 25, 50, 75 and 100. The end of one transition serves as the start of the next and
    // is not repeated, which makes 9.
    ASSERT_EQ(frames.count(), 1u + 2 * 4);
    // Frames 0, 4 and 8 show a whole picture and rest for 1000; those in between take the 50 given
    // with --delay.
    EXPECT_EQ(frames.delays(), (std::vector<int>{1000, 50, 50, 50, 1000, 50, 50, 50, 1000}));
    std::vector<Bitmap24> made;
    // Frames come in sequence from next(), so all are collected first and then compared by index.
    for (std::size_t i = 0; i < frames.count(); ++i)
        made.push_back(frames.next());
    const Picture first = loadCellPicture(path("old.bmp"), 30, 20);
    const Picture second = loadCellPicture(path("small.bmp"), 30, 20);
    EXPECT_TRUE(sameBitmap(made[0], first.bitmap()));
    EXPECT_TRUE(sameBitmap(made[4], second.bitmap())) << "the first transition ends on the new picture";
    EXPECT_TRUE(sameBitmap(made[8], first.bitmap())) << "the second brings the old one back";
    Random random;
    // Progress is 25 * i, so frames 1 to 3 stand at 25, 50 and 75; frame 4 is the finished
    // picture, checked above.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(sameBitmap(made[std::size_t(i)], composeStyleFrame(first, second, 3, 25 * i, 25, random)))
            << "frame " << i;

    // Written as one animated picture of as many pages, each frame made as the encoder
    // reaches it.
    StartVips(0);
    for (const char* name : {"a.webp", "a.gif"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(render(withArgs(args, {"--animate", path(name)})), 0) << err.str();
        // With n = -1 libvips loads all pages as one tall image, stacked from the top; the page
        // height in its metadata tells where each begins.
        VipsPicture pages(vips_image_new_from_file(path(name).c_str(), "n", -1, nullptr));
        CheckVips(pages.get() ? 0 : -1, name);
        EXPECT_EQ(vips_image_get_page_height(pages.get()), 20);
        // An encoder may fold a frame into the one before when they look the same.
        const int count = vips_image_get_n_pages(pages.get());
        EXPECT_GE(count, 7);
        EXPECT_LE(count, 9);
        // Page `index` starts at row 20 * index, so page 2 covers rows 40 to 59. Taking three
        // bands drops an alpha channel, if the loader added one, before the conversion to a
        // bitmap.
        auto page = [&](int index) {
            VipsPicture area, rgb;
            CheckVips(vips_extract_area(pages.get(), area.receive(), 0, 20 * index, 30, 20, nullptr), name);
            CheckVips(vips_extract_band(area.get(), rgb.receive(), 0, "n", 3, nullptr), name);
            return rgb.toBitmap();
        };
        // A GIF frame is limited to 256 colours, so the pages are held to a small mean difference,
        // not to equality. The last page is found through `count`, since folded frames shift the
        // later indices.
        EXPECT_LT(test::meanDifference(page(0), made[0]), 8);
        EXPECT_LT(test::meanDifference(page(1), made[1]), 8);
        EXPECT_LT(test::meanDifference(page(count - 1), made[8]), 8);
    }
}

TEST_F(RenderTool, VersionIsPrinted)
{
    EXPECT_EQ(render({"--version"}), 0) << err.str();
    EXPECT_EQ(out.str(), std::string("vistrel-render ") + kProgramVersion + "\n");
    EXPECT_EQ(err.str(), "");
}

// The output is opened before any work: one of the pictures read, under any name, or a
// place that cannot be written is refused at once, the pictures left as they were.
TEST_F(RenderTool, OutputIsCheckedBeforeAnyFrameIsRendered)
{
    // A hard link has a path of its own and no trace of the other name, so the output is
    // recognised only by comparing the files themselves; the symbolic link beside it covers a name
    // that has to be followed.
    fs::create_hard_link(path("new.bmp"), path("hard.bmp"));
    fs::create_symlink(path("old.bmp"), path("link.bmp"));
    const std::vector<std::uint8_t> oldBytes = readBytes(path("old.bmp")), newBytes = readBytes(path("new.bmp"));
    const std::vector<std::string> frame = {"--old", path("old.bmp"), "--new", path("new.bmp"), "--style", "3",
                                            "--progress", "50"};
    const std::vector<std::string> sheet = {"--old", path("old.bmp"), "--new", path("new.bmp"), "--styles", "1-3",
                                            "--progress", "50"};
    // Many transitions on purpose: if the output were opened only at the end, this run would do a
    // great deal of work before failing.
    const std::vector<std::string> movie = {"--old", path("old.bmp"), "--new", path("new.bmp"), "--styles", "1-127",
                                            "--cell", "40x30"};
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {withArgs(frame, {"-o", path("old.bmp")}), "the output " + path("old.bmp") + " is the old picture;"},
        {withArgs(frame, {"-o", path("hard.bmp")}), "the output " + path("hard.bmp") + " is the new picture " +
                                                         path("new.bmp") + ";"},
        {withArgs(sheet, {"-o", path("link.bmp")}),
         "the output " + path("link.bmp") + " is the old picture " + path("old.bmp") + ";"},
        {withArgs(movie, {"--animate", path("missing/a.webp")}), "cannot write the file " + path("missing/a.webp")},
        {withArgs(movie, {"--animate", path("folder.webp")}), "cannot write the file " + path("folder.webp")},
    };
    // A folder with a valid ending passes the parser's check of the name, so the refusal must come
    // from trying to open it for writing.
    fs::create_directory(path("folder.webp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Runs as if on a terminal, because only then is a frame count printed; its absence below
        // is evidence that rendering never began.
        EXPECT_EQ(render(c.args, true), 1);
        EXPECT_NE(err.str().find("vistrel-render: " + c.message), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("rendering frames"), std::string::npos) << "rendered before the output was checked";
    }
    // The message alone is not enough: opening an output for writing may truncate it, so the bytes
    // of both pictures are compared with those read before the runs.
    EXPECT_EQ(readBytes(path("old.bmp")), oldBytes);
    EXPECT_EQ(readBytes(path("new.bmp")), newBytes);
}

// A picture that cannot be read is named once, whatever the reason.
TEST_F(RenderTool, MessagesNameThePathOnce)
{
    std::ofstream(path("text.jpg")) << "not a picture";
    std::ofstream(path("empty.bmp")).flush();
    // Three ways to fail: content that is no picture, a file that does not exist and one without a
    // single byte.
    const std::vector<std::string> names = {"text.jpg", "missing.png", "empty.bmp"};
    for (const std::string& name : names) {
        // Each bad file is tried as the old picture of a single frame and as the new one of an
        // animation, so both positions and both kinds of output are covered.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--old", path(name.c_str()), "--new", path("new.bmp"), "--style", "3",
                                       "--progress", "50", "-o", path("out.png")},
              std::vector<std::string>{"--old", path("old.bmp"), "--new", path(name.c_str()), "--styles", "3,4",
                                       "--animate", path("out.gif")}}) {
            EXPECT_EQ(render(args), 1);
            const std::string said = err.str();
            const std::size_t first = said.find(name);
            EXPECT_NE(first, std::string::npos) << said;
            // Searching again from one past the first hit finds a repeat anywhere later in the
            // message, as when an outer error adds a path that the inner one already names.
            EXPECT_EQ(said.find(name, first + 1), std::string::npos) << said;
        }
    }
}

// Frames are counted on a terminal only; the count ends its line.
TEST_F(RenderTool, AnimationProgressOnATerminalOnly)
{
    const std::vector<std::string> args = {"--old", path("old.bmp"), "--new", path("new.bmp"), "--styles", "3,60",
                                           "--step", "25", "--animate", path("a.gif")};
    ASSERT_EQ(render(args, true), 0) << err.str();
    EXPECT_NE(err.str().find("\rrendering frames: 1 of 9"), std::string::npos) << err.str();
    // The carriage return makes each count overwrite the one before; the line feed after the last
    // leaves the cursor on a fresh line for whatever is printed next.
    EXPECT_TRUE(err.str().ends_with("\rrendering frames: 9 of 9\n")) << err.str();
    ASSERT_EQ(render(args, false), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    // The program itself counts when its standard error is a terminal, and only then.
    auto run = [&](bool onTerminal) {
        int master = -1;
        int pipe[2];
        if (::pipe(pipe) != 0)
            return std::string("no pipe");
        // forkpty makes a new terminal the child's standard streams and hands the parent its other
        // end. Standard output goes to the pipe in both cases, so on a terminal the parent reads
        // standard error alone from `master`, and otherwise both streams together from the pipe.
        const pid_t child = onTerminal ? ::forkpty(&master, nullptr, nullptr, nullptr) : ::fork();
        if (child == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            if (!onTerminal)
                ::dup2(pipe[1], STDERR_FILENO);
            // The array only borrows the strings, which stay alive in `args` until execv replaces
            // the process. execv needs the program's name first and a null pointer at the end;
            // should it fail, the child exits with 127, which the caller sees in the result.
            std::vector<char*> argv = {const_cast<char*>(VISTREL_RENDER)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(VISTREL_RENDER, argv.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        std::string said;
        char buffer[4096];
        const int from = onTerminal ? master : pipe[0];
        for (ssize_t got; (got = ::read(from, buffer, sizeof buffer)) > 0;) // EIO once the terminal closes
            said.append(buffer, std::size_t(got));
        ::close(pipe[0]);
        if (master >= 0)
            ::close(master);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Exit code, a space, then the text read: "0 " alone means success without a word, while a
        // child killed by a signal gives "signal" in place of the number.
        return (WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal") + " " + said;
    };
    const std::string onTerminal = run(true);
    EXPECT_TRUE(onTerminal.starts_with("0 ")) << onTerminal;
    // Searched without the line end, since a terminal by default turns a line feed into a carriage
    // return and line feed.
    EXPECT_NE(onTerminal.find("rendering frames: 9 of 9"), std::string::npos) << onTerminal;
    EXPECT_EQ(run(false), "0 ");
}

} // namespace
} // namespace vistrel
