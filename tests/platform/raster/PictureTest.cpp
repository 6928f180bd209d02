/*
 * Checks the BMP and JPEG decoders, the BMP encoder and the Picture class that loads files through
 * them. The usual path is a synthetic picture from gradient or fewColours, turned into bytes by a
 * test writer or EncodeBmp, decoded, and compared with the source: exactly for BMP, within a
 * tolerance for JPEG. Bad input is made by cutting, poking or randomly changing bytes of a good
 * file, and must end in a PictureError, whose text errorOf hands back for substring checks. The
 * file tests add a temporary directory of their own, created before and removed after each test.
 */
#include "platform/raster/Picture.h"

#include "tests/platform/raster/BmpTestWriter.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>

namespace vistrel {
namespace {

using test::BmpOptions;
using test::JpegKind;

// Red grows with x, green with y and blue with both, so swapped axes or channels change the
// result. The max(1, ...) keeps a picture one pixel wide or high from dividing by zero; its red or
// green is then 0.
Bitmap24 gradient(int width, int height)
{
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, {std::uint8_t(x * 255 / std::max(1, width - 1)),
                              std::uint8_t(y * 255 / std::max(1, height - 1)),
                              std::uint8_t((x + y) * 3)});
    return b;
}

// Few colours, in a pattern that shows the row order and the bit order within bytes.
Bitmap24 fewColours(int width, int height, int colours)
{
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int k = (x * 3 + y * 5 + x * y) % colours;
            b.setPixel(x, y, {std::uint8_t(k * 37), std::uint8_t(255 - k * 11), std::uint8_t(k)});
        }
    return b;
}

// The sizes are compared first because the loops read both pictures over the expected size. A
// fatal assertion leaves just this helper, at the first differing pixel; the calling test carries
// on.
void expectSamePixels(const Bitmap24& actual, const Bitmap24& expected)
{
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

// Runs the callable and returns the message of the PictureError it throws. An exception of another
// type passes through and fails the test. The text for no error contains none of the fragments the
// tests look for, so a decode that wrongly succeeds fails the search and shows up in the output.
std::string errorOf(auto&& decode)
{
    try {
        decode();
    } catch (const PictureError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(BmpTest, DecodesEveryKindAndRowOrder)
{
    struct Case {
        BmpOptions options;
        // Zero picks the gradient, for the depths without a palette; otherwise this is the number
        // of colours and must fit the depth, such as at most 16 for 4 bits.
        int colours;
    };
    const Case cases[] = {
        {{1}, 2},           {{1, true}, 2},       {{4}, 16},          {{4, true}, 11},
        {{8}, 200},         {{8, true}, 256},     {{24}, 0},          {{24, true}, 0},
        {{32}, 0},          {{32, true}, 0},      {{32, false, false, true}, 0},
        {{8, false, true}, 40}, {{24, false, true}, 0}, {{1, false, true}, 2},
    };
    for (const Case& c : cases)
        for (int w = 1; w <= 19; w += 3) {
            SCOPED_TRACE(testing::Message() << c.options.bitsPerPixel << " bits, top-down "
                                            << c.options.topDown << ", core "
                                            << c.options.coreHeader << ", width " << w);
            const Bitmap24 picture = c.colours ? fewColours(w, 5, c.colours) : gradient(w, 5);
            expectSamePixels(DecodeBmp(test::WriteTestBmp(picture, c.options)), picture);
        }
}

TEST(BmpTest, EncodeRoundTripsAtEveryPadding)
{
    for (int w = 1; w <= 9; ++w) {
        const Bitmap24 picture = gradient(w, 3);
        const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
        // 54 is the 14 byte file header plus the 40 byte info header, and 3 is the number of rows.
        // At width 1 a row has 3 pixel bytes, which BMP pads to 4, giving 54 + 12 = 66.
        EXPECT_EQ(bytes.size(), 54 + Bitmap24::strideFor(w) * 3) << w;
        expectSamePixels(DecodeBmp(bytes), picture);
    }
    EXPECT_THROW(EncodeBmp(Bitmap24()), PictureError);
}

TEST(BmpTest, EveryTruncationIsAClearError)
{
    // Width 7 leaves the last row 1 (8 bits), 3 (24 bits) and 3 (1 bit) bytes of
    // padding, which a file may leave out.
    const std::pair<BmpOptions, std::size_t> cases[] = {
        {{8}, 1}, {{24, true}, 3}, {{1, false, true}, 3}};
    for (const auto& [options, padding] : cases) {
        const std::vector<std::uint8_t> bytes = test::WriteTestBmp(fewColours(7, 4, 2), options);
        EXPECT_NO_THROW(DecodeBmp({bytes.data(), bytes.size() - padding}));
        // The loop stops just short of the length accepted above, so together they pin the exact
        // limit: losing the last row's padding is fine, losing one byte more is an error. It
        // starts at 0, the empty input.
        for (std::size_t n = 0; n < bytes.size() - padding; ++n) {
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
            EXPECT_THROW(DecodeBmp(cut), PictureError) << n;
        }
    }
}

// Sets a little-endian field of a BMP.
void poke(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

TEST(BmpTest, HostileHeadersAreRefusedWithAReason)
{
    // Each case below damages a single field of a fresh copy of this valid file, so the refusal
    // can be traced to that field.
    const std::vector<std::uint8_t> good = test::WriteTestBmp(gradient(6, 4), {24});
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        int size;
        const char* message;
    };
    // The offsets are those of the standard headers: 10 pixel offset, 14 header size, 18 width, 22
    // height, 28 bits per pixel, 30 compression. A negative height normally means top-down rows,
    // but 0x80000000 has no positive 32 bit counterpart, so it cannot simply be negated.
    // 0xFFFFFFFA is -6 as a signed width.
    const Case cases[] = {
        {"huge width", 18, 60000, 4, "more than its"},
        {"huge height", 22, 0x7FFFFFFF, 4, "invalid size"},
        {"height INT_MIN", 22, 0x80000000, 4, "invalid size"},
        {"negative width", 18, 0xFFFFFFFA, 4, "invalid size"},
        {"zero height", 22, 0, 4, "invalid size"},
        {"pixel offset past the end", 10, 0xFFFFFFF0, 4, "more than its"},
        {"16 bits", 28, 16, 2, "16 bits per pixel"},
        {"run-length compression", 30, 1, 4, "compressed"},
        {"odd header size", 14, 20, 4, "unknown header"},
        {"not a BMP", 0, 'X', 1, "\"BM\""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        poke(bytes, c.at, c.value, c.size);
        const std::string error = errorOf([&] { DecodeBmp(bytes); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BmpTest, PaletteIndexPastThePaletteReadsAsBlack)
{
    std::vector<std::uint8_t> bytes = test::WriteTestBmp(fewColours(8, 1, 2), {8});
    bytes.back() = 0; // keep the padding a valid index; set pixel 0 to index 255
    // Eight one-byte indices fill a row without padding, so the single row is the last 8 bytes and
    // this is its first pixel.
    bytes[bytes.size() - 8] = 255;
    const Bitmap24 b = DecodeBmp(bytes);
    EXPECT_EQ(b.pixel(0, 0), (Rgb{0, 0, 0}));
}

// Run-length coded BMPs: a 5 x 3 picture whose rows are given top first as palette
// indices. Index 0 is grey, so pixels the data skips show.
const std::vector<Rgb> kRlePalette = {{128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Turns digit strings into colours, '2' becoming kRlePalette[2]. There must be at least one row,
// rows must be as long as the first, and digits must lie in 0 to 3, as nothing here checks them.
Bitmap24 fromIndices(const std::vector<std::string>& rows)
{
    Bitmap24 b(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, kRlePalette[std::size_t(rows[std::size_t(y)][std::size_t(x)] - '0')]);
    return b;
}

struct RleCase {
    const char* what;
    int bitsPerPixel;
    // A non-zero byte is a run length followed by the value to repeat. After a zero, 0 ends the
    // line, 1 ends the bitmap, 2 is a move followed by its distances right and up, and 3 or more
    // is a literal of that many pixels, padded to an even number of bytes.
    std::vector<std::uint8_t> coded;
    std::vector<std::string> expected; // empty: an error is expected
    const char* error = "";
};

// Coded rows run from the bottom up, while expected rows are listed from the top. In the first
// case 3, 1, 2, 2 gives 11122, the last string; 0, 0 moves up a line. In the move case, 1, 1 sets
// the first pixel and leaves x at 1, then 0, 2, 2, 1 leads to x = 3 one row higher, where 1, 2
// puts the 2 of 00020. At 4 bits a run's byte holds two indices used in turn, so 5, 0x12 gives
// 12121.
const RleCase kRleCases[] = {
    {"runs, a line each", 8, {3, 1, 2, 2, 0, 0, 5, 3, 0, 0, 1, 1, 4, 2, 0, 1},
     {"12222", "33333", "11122"}},
    {"an odd literal is padded to 16 bits", 8, {0, 3, 1, 2, 3, 0, 2, 1, 0, 0, 0, 4, 3, 3, 2, 2, 0, 1},
     {"00000", "33220", "12311"}},
    {"a move goes right and up", 8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 0, 1, 3, 0, 1},
     {"30000", "00020", "10000"}},
    {"an early end of the bitmap", 8, {2, 1, 0, 1, 5, 2}, {"00000", "00000", "11000"}},
    {"a run past the row's end is cut", 8, {7, 1, 0, 0, 2, 2, 0, 1},
     {"00000", "22000", "11111"}},
    {"a literal past the row's end is cut, its bytes skipped", 8,
     {0, 7, 1, 2, 3, 1, 2, 3, 1, 0, 0, 0, 1, 3, 0, 1}, {"00000", "30000", "12312"}},
    {"data may end after the top row's end of line", 8, {5, 1, 0, 0, 5, 2, 0, 0, 5, 3, 0, 0},
     {"33333", "22222", "11111"}},
    {"a move past the top ends the picture", 8, {1, 1, 0, 2, 0, 9, 1, 2},
     {"00000", "00000", "10000"}},
    {"a move past the row's end stays at its end", 8, {0, 2, 200, 0, 1, 3, 0, 0, 1, 2, 0, 1},
     {"00000", "20000", "00000"}},
    {"4 bits: runs alternate the two nibbles", 4,
     {5, 0x12, 0, 0, 4, 0x33, 0, 0, 3, 0x21, 0, 1}, {"21200", "33330", "12121"}},
    {"4 bits: literals of 3 and 5 nibbles, padded", 4,
     {0, 3, 0x12, 0x30, 2, 0x11, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 1}, {"00000", "31231", "12311"}},
    {"data ends mid-picture", 8, {5, 1, 0, 0}, {}, "truncated"},
    {"a literal longer than the data", 8, {0, 5, 1, 2}, {}, "truncated"},
    {"a move cut short", 8, {0, 2, 1}, {}, "truncated"},
    {"4 bits: a literal longer than the data", 4, {0, 5, 0x12, 0x12}, {}, "truncated"},
};

TEST(BmpTest, DecodesRunLengthCodedData)
{
    for (const RleCase& c : kRleCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes =
            test::WriteRleBmp(5, 3, c.bitsPerPixel, kRlePalette, c.coded);
        if (c.expected.empty()) {
            const std::string error = errorOf([&] { DecodeBmp(bytes); });
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            expectSamePixels(DecodeBmp(bytes), fromIndices(c.expected));
        }
    }
}

TEST(BmpTest, RunLengthDataCutShortIsAClearError)
{
    // The second case is picked by position, the 4 bit literals, so adding entries earlier in
    // kRleCases changes what is tested here. Both streams close with 0, 1 and have no end of line
    // after the top row. That matters because data may legally stop after such an end of line, and
    // a cut there would decode.
    for (const RleCase& c : {kRleCases[0], kRleCases[10]}) {
        const std::vector<std::uint8_t> bytes =
            test::WriteRleBmp(5, 3, c.bitsPerPixel, kRlePalette, c.coded);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
            EXPECT_THROW(DecodeBmp(cut), PictureError) << c.what << ": " << n;
        }
    }
}

TEST(BmpTest, HostileRunLengthHeadersAreRefusedBeforeAllocating)
{
    // The shortest complete stream, just the end of the bitmap. With valid pixel data, a refusal
    // below has to come from the header.
    const std::vector<std::uint8_t> endOnly = {0, 1};
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        int size;
        const char* message;
    };
    const Case cases[] = {
        {"top-down", 22, std::uint32_t(-3), 4, "top-down"},
        {"run-length 8 at 4 bits", 30, 1, 4, "compressed (method 1) with 4 bits"},
        {"pixel offset past the end", 10, 0xFFFFFFF0, 4, "more than its"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = test::WriteRleBmp(5, 3, 4, kRlePalette, endOnly);
        poke(bytes, c.at, c.value, c.size);
        const std::string error = errorOf([&] { DecodeBmp(bytes); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // At 3 bytes a pixel this picture would take about 12.9 GB, claimed by a file with two bytes
    // of coded data.
    const std::string huge =
        errorOf([&] { DecodeBmp(test::WriteRleBmp(65535, 65535, 8, kRlePalette, endOnly)); });
    EXPECT_NE(huge.find("65535 x 65535 pixels, more than its"), std::string::npos) << huge;
    // Up to the floor, a blank picture of any usual size is fine.
    const Bitmap24 blank = DecodeBmp(test::WriteRleBmp(4000, 3000, 8, kRlePalette, endOnly));
    // No pixel was coded, so even the top right corner shows palette entry 0.
    EXPECT_EQ(blank.pixel(3999, 0), kRlePalette[0]);
}

TEST(JpegTest, DecodesColourGreyAndCmykToTrueColour)
{
    // Neither 37 nor 21 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly used and the decoder has to crop them.
    const Bitmap24 picture = gradient(37, 21);
    struct Case {
        JpegKind kind;
        // Largest accepted result of maxDifference; JPEG is lossy, so an exact comparison would
        // fail.
        int tolerance;
    };
    const Case cases[] = {{JpegKind::Colour, 24},    {JpegKind::ColourProgressive, 24},
                          {JpegKind::AdobeCmyk, 24}, {JpegKind::AdobeYcck, 24},
                          {JpegKind::PlainCmyk, 24}};
    for (const Case& c : cases) {
        const Bitmap24 decoded = DecodeJpeg(test::EncodeTestJpeg(picture, c.kind));
        ASSERT_EQ(decoded.width(), 37);
        ASSERT_EQ(decoded.height(), 21);
        EXPECT_LE(test::maxDifference(decoded, picture), c.tolerance) << int(c.kind);
    }
    // Grey comes out with equal channels, following the source's green.
    const Bitmap24 grey = DecodeJpeg(test::EncodeTestJpeg(picture, JpegKind::Grey));
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) {
            const Rgb p = grey.pixel(x, y);
            ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
            ASSERT_LE(std::abs(p.g - picture.pixel(x, y).g), 8) << x << "," << y;
        }
}

TEST(JpegTest, CmykColoursAreNotInverted)
{
    // Pure colours make an inverted or swapped conversion obvious.
    const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    for (const Rgb c : colours) {
        const Bitmap24 flat(16, 16, c);
        for (JpegKind kind :
             {JpegKind::AdobeCmyk, JpegKind::AdobeYcck, JpegKind::PlainCmyk, JpegKind::Colour}) {
            const Rgb p = DecodeJpeg(test::EncodeTestJpeg(flat, kind)).pixel(8, 8);
            // The limit is on the sum of the three channel errors. It leaves room for rounding and
            // loss, whereas white decoded as black would give 765.
            EXPECT_LE(std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b), 12)
                << int(kind) << " " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    }
}

TEST(JpegTest, EveryTruncationIsAClearError)
{
    for (JpegKind kind : {JpegKind::Colour, JpegKind::ColourProgressive}) {
        const std::vector<std::uint8_t> bytes = test::EncodeTestJpeg(gradient(24, 16), kind);
        // The longest cut tried lacks the end marker and one byte before it. Losing just the
        // marker is left untested, so this test does not settle how that is treated.
        for (std::size_t n = 0; n + 2 < bytes.size(); ++n) { // the last two bytes are the end marker
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
            EXPECT_THROW(DecodeJpeg(cut), PictureError) << n;
        }
    }
}

TEST(JpegTest, CorruptDataFailsCleanlyOrDecodes)
{
    const std::vector<std::uint8_t> good = test::EncodeTestJpeg(gradient(32, 32), JpegKind::Colour);
    // The fixed seed repeats the same sequence of damage on each run, so a failing round can be
    // reproduced.
    std::mt19937 rng(9);
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = good;
        // Changes one to four bytes, depending on the round. A random value may equal the old one,
        // so some rounds may do little or no damage.
        for (int k = 0; k < 1 + round % 4; ++k)
            bytes[rng() % bytes.size()] = std::uint8_t(rng());
        try {
            const Bitmap24 b = DecodeJpeg(bytes);
            // Damaged data may still decode to wrong pixels, so just a non-empty picture is
            // required. Any exception other than PictureError escapes the handler and fails the
            // test.
            EXPECT_FALSE(b.isEmpty());
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(e.what()), "");
            ++failures;
        }
    }
    EXPECT_GT(failures, 0); // damage is noticed, not always papered over
}

TEST(JpegTest, AHeaderClaimingMoreThanTheDataHoldsIsRefused)
{
    std::vector<std::uint8_t> bytes = test::EncodeTestJpeg(gradient(16, 16), JpegKind::Colour);
    // Find the frame header (SOF0) and claim 60000 x 60000 pixels.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // After the two marker bytes come a 2 byte length and a 1 byte precision, so the
            // height is at i + 5 and the width at i + 7, both high byte first. 60000 is 0xEA60:
            // 0xEA goes here and 0x60 into the bytes after. The loop's bound of i + 8 keeps these
            // writes inside the vector.
            bytes[i + 5] = bytes[i + 7] = 60000 >> 8;
            bytes[i + 6] = bytes[i + 8] = 60000 & 0xFF;
            break;
        }
    const std::string error = errorOf([&] { DecodeJpeg(bytes); });
    EXPECT_NE(error.find("60000 x 60000"), std::string::npos) << error;
    EXPECT_NE(errorOf([] { DecodeJpeg(std::vector<std::uint8_t>{'B', 'M', 0}); }).find("not a JPEG"),
              std::string::npos);
    EXPECT_THROW(DecodeJpeg({}), PictureError);
}

class PictureFileTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time from deleting each other's
    // files.
    std::filesystem::path dir_ = std::filesystem::path(testing::TempDir())
                               / ("vistrel-picture-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path, ready to pass to loadFromFile. The stream is a temporary, closed at
    // the end of its statement, so the file is complete before the path is returned. An existing
    // file of that name is replaced.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
};

TEST_F(PictureFileTest, LoadsByExtensionInAnyCase)
{
    const Bitmap24 picture = gradient(9, 7);
    const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(picture, JpegKind::Colour);
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp"}) {
        Picture p;
        p.loadFromFile(write(name, EncodeBmp(picture)));
        expectSamePixels(p.bitmap(), picture);
    }
    for (const char* name : {"d.jpg", "e.JPG", "f.jpeg", "g.JpEg"}) {
        Picture p;
        p.loadFromFile(write(name, jpeg));
        EXPECT_EQ(p.width(), 9);
        EXPECT_LE(test::maxDifference(p.bitmap(), picture), 24);
    }
    // A picture's extension lets a file in; its content picks the decoder.
    Picture p;
    p.loadFromFile(write("h.bmp", jpeg));
    EXPECT_EQ(p.width(), 9);
    // The bytes are the same valid JPEG as above, so the name alone causes the refusal. The next
    // line shows that a file called jpg, without a dot, has no extension.
    EXPECT_THROW(p.loadFromFile(write("i.txt", jpeg)), PictureError);
    EXPECT_THROW(p.loadFromFile(write("jpg", jpeg)), PictureError);
    EXPECT_THROW(p.loadFromFile((dir_ / "missing.jpg").string()), PictureError);
}

TEST_F(PictureFileTest, SpecialFilesAreRefusedAtOnceNamingTheFile)
{
    const std::string fifo = (dir_ / "fifo.jpg").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir_ / "folder.bmp").string();
    std::filesystem::create_directory(folder);
    for (const std::string& path : {fifo, folder}) {
        Picture p;
        // Opening a FIFO for reading normally blocks until a writer appears, so the load runs on
        // its own thread with a time limit. The lambda holds p and path by reference; load.get()
        // below waits for it to finish before either goes away.
        auto load = std::async(std::launch::async, [&] { return errorOf([&] { p.loadFromFile(path); }); });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // A reader blocked in open() is let go by a writer, so the test ends.
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << path << ": loading waited for a writer";
        }
        const std::string error = load.get();
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_TRUE(p.isEmpty());
    }
}

TEST_F(PictureFileTest, SaveBmpWritesWhatLoads)
{
    const Bitmap24 picture = gradient(11, 5);
    const std::string path = (dir_ / "saved.bmp").string();
    SaveBmp(picture, path);
    Picture p;
    p.loadFromFile(path);
    expectSamePixels(p.bitmap(), picture);
    // The parent directories do not exist, so the file cannot be created.
    const std::string error = errorOf([&] { SaveBmp(picture, (dir_ / "no/such/dir.bmp").string()); });
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(PictureFileTest, AFailedLoadKeepsThePictureAndNotifiesOnlyChanges)
{
    // Declared before p, so it outlives the callback that refers to it.
    int changes = 0;
    Picture p;
    p.setOnChange([&] { ++changes; });
    EXPECT_TRUE(p.isEmpty());
    p.loadFromFile(write("good.bmp", EncodeBmp(gradient(4, 3))));
    EXPECT_EQ(changes, 1);
    std::vector<std::uint8_t> broken = EncodeBmp(gradient(4, 3));
    // 40 bytes end inside the 54 bytes of headers, so decoding fails before any pixel data.
    broken.resize(40);
    const std::string error = errorOf([&] { p.loadFromFile(write("broken.bmp", broken)); });
    EXPECT_NE(error.find("broken.bmp"), std::string::npos) << error;
    // The count and the width are both unchanged: the failed load neither notified nor replaced
    // the 4 x 3 picture.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.width(), 4);

    Picture copy;
    copy.assign(p);
    EXPECT_EQ(copy.height(), 3);
    p.clear();
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(copy.height(), 3); // the copy keeps its graphic
    // One for the good load and one for clear(). The failed load and being the source of assign()
    // added nothing.
    EXPECT_EQ(changes, 2);
    Picture fromMemory;
    fromMemory.loadJpeg(test::EncodeTestJpeg(gradient(5, 5), JpegKind::Grey));
    EXPECT_EQ(fromMemory.width(), 5);
}

} // namespace
} // namespace vistrel
