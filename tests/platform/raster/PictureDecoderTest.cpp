/*
 * Encodes small synthetic pictures in several formats and checks that decodePicture returns their
 * pixels. blocks() makes the source, the test encoders turn it into files, asBitmap() gives the
 * expected result, and over() and adobeToSrgb() work out the expected colours for transparency and
 * colour profiles without the decoder. Lossless formats have to match exactly, while lossy ones
 * and profile conversion get a tolerance. Later tests check orientation, recognition by content,
 * truncated data, and headers that claim huge sizes, where the error has to come before the memory
 * is allocated.
 */
#include "platform/raster/PictureDecoder.h"

#include "platform/raster/ColorProfile.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/Picture.h"
#include "platform/raster/PictureFormat.h"
#include "tests/platform/raster/ClaimingPictures.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tests/platform/raster/PictureTestEncoder.h"
#include "tests/platform/raster/PrintTo.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace vistrel {
namespace {

using test::RgbaPicture;

// 64 colours in 8 x 8 blocks: few enough for a GIF, plain enough for chroma
// subsampling, and every block's place shows.
RgbaPicture blocks(int width, int height, std::uint8_t alpha = 255)
{
    // Red follows the block's column, green its row and blue a mix of the two, in steps of 85 from
    // 0 to 255. Block (5, 2), for example, is 85, 170 and 85 * ((5 + 4) % 4) = 85. The pattern
    // repeats every 32 pixels, so a shift of one to three blocks along either axis changes the
    // colour.
    RgbaPicture p{width, height, std::vector<std::uint8_t>(4 * std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int bx = x / 8, by = y / 8;
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(85 * (bx % 4));
            px[1] = std::uint8_t(85 * (by % 4));
            px[2] = std::uint8_t(85 * ((bx + 2 * by) % 4));
            px[3] = alpha;
        }
    return p;
}

// Alpha is dropped, not blended, so this is the expected picture just where the source is opaque
// or the format stores colour alone.
Bitmap24 asBitmap(const RgbaPicture& p)
{
    Bitmap24 b(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = p.rgba.data() + 4 * (std::size_t(y) * p.width + x);
            b.setPixel(x, y, {px[0], px[1], px[2]});
        }
    return b;
}

// Each channel laid over `matte` by its alpha.
Rgb over(const std::uint8_t* px, Rgb matte)
{
    // Adding 127 before dividing by 255 rounds to the nearest value: 85 at alpha 17 over black is
    // 1445 / 255 = 5.67, and (1445 + 127) / 255 gives 6. The cases with tolerance 0 need the
    // decoder to round to the same result.
    const int under[3] = {matte.r, matte.g, matte.b};
    auto mix = [&](int c) { return std::uint8_t((px[c] * px[3] + under[c] * (255 - px[3]) + 127) / 255); };
    return {mix(0), mix(1), mix(2)};
}

test::PngOptions pngOptions(bool alpha, bool interlaced, std::vector<std::uint8_t> profile = {})
{
    test::PngOptions options;
    options.alpha = alpha;
    options.interlaced = interlaced;
    options.iccProfile = std::move(profile);
    return options;
}

test::TiffOptions tiffOptions(bool alpha, bool lzw, std::vector<std::uint8_t> profile = {})
{
    test::TiffOptions options;
    options.alpha = alpha;
    options.lzw = lzw;
    options.iccProfile = std::move(profile);
    return options;
}

std::vector<std::uint8_t> bmpOf(const RgbaPicture& p) { return EncodeBmp(asBitmap(p)); }

TEST(PictureDecoderTest, EveryFormatDecodesToItsPixels)
{
    // 37 and 21 are not multiples of 8 or 16, so the last blocks of the block-based formats are
    // partly filled, and a BMP row of 111 bytes needs one byte of padding.
    const RgbaPicture picture = blocks(37, 21);
    const Bitmap24 expected = asBitmap(picture);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        PictureFormat format;
        // A limit of 255 lets a single pixel be anything: halved chroma mixes neighbouring colours
        // at block edges, so for the lossy formats the mean decides.
        int maxTolerance;   // any pixel
        double meanTolerance; // on average
    };
    const Case cases[] = {
        {"png", test::EncodeTestPng(picture), PictureFormat::Png, 0, 0},
        {"png interlaced", test::EncodeTestPng(picture, pngOptions(false, true)), PictureFormat::Png, 0, 0},
        {"webp lossless", test::EncodeTestWebp(picture), PictureFormat::Webp, 0, 0},
        {"gif", test::EncodeTestGif(picture), PictureFormat::Gif, 0, 0},
        {"gif interlaced", test::EncodeTestGif(picture, {.interlaced = true}), PictureFormat::Gif, 0, 0},
        {"tiff lzw", test::EncodeTestTiff(picture), PictureFormat::Tiff, 0, 0},
        {"tiff uncompressed", test::EncodeTestTiff(picture, tiffOptions(false, false)), PictureFormat::Tiff, 0, 0},
        {"bmp", bmpOf(picture), PictureFormat::Bmp, 0, 0},
        {"jpeg", test::EncodeTestJpeg(expected, test::JpegKind::Colour, 100), PictureFormat::Jpeg, 255, 8},
        {"heif", test::EncodeTestHeif(picture), PictureFormat::Heif, 255, 8},
        {"heif 10 bits", test::EncodeTestHeif(picture, 10), PictureFormat::Heif, 255, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureFormatOf(c.data), c.format);
        const Bitmap24 decoded = decodePicture(c.data);
        ASSERT_EQ(decoded.width(), 37);
        ASSERT_EQ(decoded.height(), 21);
        EXPECT_EQ(uprightBounds(c.data), decoded.rect());
        EXPECT_LE(test::maxDifference(decoded, expected), c.maxTolerance);
        EXPECT_LE(test::meanDifference(decoded, expected), c.meanTolerance);
    }
}

TEST(PictureDecoderTest, TransparencyIsLaidOverTheColourGivenBlackByDefault)
{
    RgbaPicture picture = blocks(16, 12);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.at(x, y)[3] = std::uint8_t(x * 17); // 0 to 255 along each row
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        int tolerance;
    };
    const Case cases[] = {
        {"png", test::EncodeTestPng(picture, pngOptions(true, false)), 0},
        {"webp", test::EncodeTestWebp(picture), 0},
        // libtiff multiplies alpha in with its own rounding.
        {"tiff", test::EncodeTestTiff(picture, tiffOptions(true, true)), 1},
    };
    // A GIF has one transparent colour: fully transparent pixels take the colour, the
    // rest are as they are; so does the screen around a frame that does not cover it.
    RgbaPicture holes = blocks(16, 12);
    // One hole lies inside a block and one at the last pixel. (4, 2), checked below, is in the
    // same block as the first and has to keep its colour.
    holes.at(3, 2)[3] = 0;
    holes.at(15, 11)[3] = 0;
    const std::vector<std::uint8_t> gif = test::EncodeTestGif(holes);
    const std::vector<std::uint8_t> framed =
        test::EncodeTestGif(blocks(16, 12), {.left = 5, .top = 3, .screenWidth = 30, .screenHeight = 16});
    for (const Rgb matte : {Rgb{}, Rgb{255, 0, 255}, Rgb{30, 140, 200}}) {
        Bitmap24 expected(picture.width, picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                expected.setPixel(x, y, over(picture.at(x, y), matte));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Black goes through the one-argument call, so the default matte is tested against the
            // same kind of expected pixels as a given one.
            const Bitmap24 decoded = matte == Rgb{} ? decodePicture(c.data) : decodePicture(c.data, matte);
            ASSERT_EQ(decoded.width(), picture.width);
            EXPECT_LE(test::maxDifference(decoded, expected), c.tolerance) << int(matte.r);
        }
        const Bitmap24 holed = decodePicture(gif, matte);
        EXPECT_EQ(holed.pixel(3, 2), matte);
        EXPECT_EQ(holed.pixel(15, 11), matte);
        EXPECT_EQ(holed.pixel(4, 2), asBitmap(holes).pixel(4, 2));
        const Bitmap24 onScreen = decodePicture(framed, matte);
        // The frame covers columns 5 to 20 and rows 3 to 14 of the screen, so (0, 0) is bare
        // screen and (5, 3) is the frame's first pixel.
        EXPECT_EQ(onScreen.pixel(0, 0), matte);
        EXPECT_EQ(onScreen.pixel(5, 3), asBitmap(blocks(16, 12)).pixel(0, 0));
    }
}

TEST(PictureDecoderTest, FirstFrameOfAnAnimationOnItsScreen)
{
    const RgbaPicture first = blocks(20, 10);
    RgbaPicture second = blocks(20, 10);
    // Inverting red changes each pixel of the second frame by at least 85, so showing that frame
    // instead of the first breaks the exact match.
    for (std::size_t i = 0; i < second.rgba.size(); i += 4)
        second.rgba[i] = 255 - second.rgba[i];
    const Bitmap24 webp = decodePicture(test::EncodeTestWebp(first, &second));
    EXPECT_EQ(test::maxDifference(webp, asBitmap(first)), 0);

    // A GIF frame at (5, 3) of a 30 x 16 screen: the rest of the screen is black.
    const Bitmap24 gif = decodePicture(test::EncodeTestGif(first, {.left = 5, .top = 3, .screenWidth = 30, .screenHeight = 16}));
    ASSERT_EQ(gif.width(), 30);
    ASSERT_EQ(gif.height(), 16);
    const Bitmap24 frame = asBitmap(first);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 25 && y >= 3 && y < 13;
            ASSERT_EQ(gif.pixel(x, y), inside ? frame.pixel(x - 5, y - 3) : Rgb{}) << x << "," << y;
        }
    // A frame reaching past the screen is cut at its edge.
    const Bitmap24 cut = decodePicture(test::EncodeTestGif(first, {.left = 15, .top = 5, .screenWidth = 30, .screenHeight = 16}));
    // At (15, 5) the 20 columns would reach to 35, so 15 of them fit: screen pixel (29, 14) is
    // frame pixel (14, 9), on the frame's last row. Row 15 lies below the frame and stays black.
    EXPECT_EQ(cut.pixel(29, 14), frame.pixel(14, 9));
    EXPECT_EQ(cut.pixel(29, 15), Rgb{});
}

// Adobe RGB (gamma 563/256) to sRGB by the colour spaces' published matrices, apart
// from lcms2.
Rgb adobeToSrgb(Rgb c)
{
    static constexpr double kAdobeToXyz[3][3] = {
        {0.5767309, 0.1855540, 0.1881852}, {0.2973769, 0.6273491, 0.0752741}, {0.0270343, 0.0706872, 0.9911085}};
    static constexpr double kXyzToSrgb[3][3] = {
        {3.2404542, -1.5371385, -0.4985314}, {-0.9692660, 1.8760108, 0.0415560}, {0.0556434, -0.2040259, 1.0572252}};
    // The way is from gamma to linear light, to XYZ, to linear sRGB, and last through the sRGB
    // curve. The matrices hold for linear values, so the gamma has to come off first. Grey 128 is
    // about 0.22 in linear light and comes out as 129.
    const double linear[3] = {std::pow(c.r / 255.0, 563.0 / 256), std::pow(c.g / 255.0, 563.0 / 256),
                              std::pow(c.b / 255.0, 563.0 / 256)};
    double xyz[3], out[3];
    for (int i = 0; i < 3; ++i)
        xyz[i] = kAdobeToXyz[i][0] * linear[0] + kAdobeToXyz[i][1] * linear[1] + kAdobeToXyz[i][2] * linear[2];
    for (int i = 0; i < 3; ++i) {
        // Colours outside sRGB give values below 0 or above 1; the clamp keeps them in range for
        // the curve and for the cast to a byte.
        const double v = std::clamp(kXyzToSrgb[i][0] * xyz[0] + kXyzToSrgb[i][1] * xyz[1] + kXyzToSrgb[i][2] * xyz[2], 0.0, 1.0);
        out[i] = 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    }
    return {std::uint8_t(std::lround(out[0])), std::uint8_t(std::lround(out[1])), std::uint8_t(std::lround(out[2]))};
}

TEST(PictureDecoderTest, EmbeddedProfilesBecomeSrgb)
{
    // Saturated and muted colours inside both gamuts, and a grey.
    RgbaPicture picture = blocks(16, 8);
    const Rgb colours[4] = {{200, 60, 40}, {60, 160, 90}, {70, 90, 200}, {128, 128, 128}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Makes four vertical stripes, each four pixels wide: columns 0 to 3 take the red, 12
            // to 15 the grey.
            const Rgb c = colours[x / 4];
            std::uint8_t* px = picture.at(x, y);
            px[0] = c.r, px[1] = c.g, px[2] = c.b;
        }
    const std::vector<std::uint8_t> adobe = test::AdobeRgbProfile();
    const std::vector<std::uint8_t> jpeg =
        test::WithJpegIccProfile(test::EncodeTestJpeg(asBitmap(picture), test::JpegKind::Colour, 100), adobe);
    struct Case {
        const char* name;
        std::function<Bitmap24()> decode;
        int tolerance;
    };
    const Case cases[] = {
        {"png", [&] { return decodePicture(test::EncodeTestPng(picture, pngOptions(false, false, adobe))); }, 2},
        {"tiff", [&] { return decodePicture(test::EncodeTestTiff(picture, tiffOptions(false, true, adobe))); }, 2},
        // JPEG's own loss comes on top.
        {"jpeg", [&] { return decodePicture(jpeg); }, 6},
        {"jpeg fitted", [&] { return decodeJpegFitted(jpeg, 16, 8); }, 6},
        {"jpeg crop", [&] { return decodeJpegCrop(jpeg, {0, 0, 16, 8}); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap24 decoded = c.decode();
        ASSERT_EQ(decoded.width(), 16);
        for (int i = 0; i < 4; ++i) {
            // Samples the second column of a stripe. Where chroma is halved, columns 4 * i and 4 *
            // i + 1 share one value and both lie in the stripe, so the halving does not mix in the
            // neighbour's colour.
            const Rgb got = decoded.pixel(4 * i + 1, 4), want = adobeToSrgb(colours[i]);
            EXPECT_NEAR(got.r, want.r, c.tolerance) << i;
            EXPECT_NEAR(got.g, want.g, c.tolerance) << i;
            EXPECT_NEAR(got.b, want.b, c.tolerance) << i;
        }
    }
    // The conversion shows: the saturated red moves by more than the tolerance.
    EXPECT_GT(std::abs(adobeToSrgb(colours[0]).r - colours[0].r), 10);
    // A profile lcms2 cannot read leaves the pixels as they are.
    const std::vector<std::uint8_t> broken(adobe.begin(), adobe.begin() + 60);
    // The 60 bytes kept are fewer than an ICC header's 128, so there is no profile to open, yet
    // the TIFF still has to decode to its stored colours.
    EXPECT_EQ(test::maxDifference(decodePicture(test::EncodeTestTiff(picture, tiffOptions(false, true, broken))),
                            asBitmap(picture)),
              0);
}

TEST(PictureDecoderTest, EachProfileConvertsByItselfAndAnSrgbOneChangesNothing)
{
    Bitmap24 picture(256, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            picture.setPixel(x, y, {std::uint8_t(x), std::uint8_t(255 - x), std::uint8_t(4 * y)});
    // convertToSrgb works in place, so each call gets its own copy of the untouched picture.
    auto converted = [&picture](const std::vector<std::uint8_t>& profile) {
        Bitmap24 copy = picture.clone();
        convertToSrgb(copy, profile);
        return copy;
    };
    const std::vector<std::uint8_t> adobe = test::AdobeRgbProfile(), wide = test::WideGamutProfile();
    // Equal length matters here: with it, profiles told apart by size alone would be confused, and
    // the comparison below would show that.
    ASSERT_EQ(adobe.size(), wide.size());
    const Bitmap24 fromAdobe = converted(adobe), fromWide = converted(wide);
    EXPECT_GT(test::maxDifference(fromAdobe, fromWide), 10) << "two profiles of one length told apart";
    // Each profile is converted again after the other has been used, so an earlier conversion that
    // carried over into a later one would show.
    EXPECT_EQ(test::maxDifference(converted(adobe), fromAdobe), 0);
    EXPECT_EQ(test::maxDifference(converted(wide), fromWide), 0);
    EXPECT_EQ(test::maxDifference(converted(test::SrgbProfile()), picture), 0);
}

// An RGB display profile with no tags: lcms2 opens it but builds no transform from it.
// The picture keeps its colours (the fuzzer met one in a PNG's iCCP chunk).
TEST(PictureDecoderTest, ProfileWithoutTransformLeavesTheColours)
{
    // An ICC profile starts with a 128-byte header, followed by a four-byte count of tags, left at
    // 0 here. The size is a big-endian number in bytes 0 to 3, so 132 goes into byte 3. The four
    // texts give the device class, the colour space, the connection space and the signature that
    // marks a profile.
    std::vector<std::uint8_t> profile(132, 0);
    auto put = [&](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), profile.begin() + long(at));
    };
    profile[3] = 132; // size
    profile[8] = 2;   // version 2
    put(12, "mntr");
    put(16, "RGB ");
    put(20, "XYZ ");
    put(36, "acsp");
    const Bitmap24 picture = asBitmap(blocks(16, 16));
    Bitmap24 converted = picture.clone();
    convertToSrgb(converted, profile);
    EXPECT_EQ(test::maxDifference(converted, picture), 0);
}

TEST(PictureDecoderTest, JpegComesUprightByItsExifOrientation)
{
    const std::vector<std::uint8_t> plain = test::EncodeTestJpeg(asBitmap(blocks(32, 16)), test::JpegKind::Colour);
    const Bitmap24 stored = DecodeJpeg(plain);
    // The EXIF segment first, or after JFIF and a comment as GIMP writes it.
    for (test::ExifPlace place : {test::ExifPlace::First, test::ExifPlace::AfterComment})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::to_string(orientation) + " place " + std::to_string(int(place)));
            const std::vector<std::uint8_t> jpeg = test::withExifOrientation(plain, orientation, false, place);
            const Bitmap24 upright = decodePicture(jpeg);
            const Bitmap24 expected = ExifOrientation(orientation).apply(stored.clone());
            // Orientations 5 to 8 swap the axes, so the 32 x 16 picture comes out as 16 x 32.
            ASSERT_EQ(upright.width(), orientation >= 5 ? 16 : 32);
            ASSERT_EQ(upright.height(), expected.height());
            EXPECT_EQ(uprightBounds(jpeg), upright.rect());
            EXPECT_EQ(test::maxDifference(upright, expected), 0);
            // The callback has to be given the upright size: for orientation 6 that is 16 x 32, so
            // it asks for 8 x 16. Given the stored 32 x 16 it would ask for 16 columns, and the
            // width check would fail.
            const Bitmap24 fitted = decodePictureFitted(jpeg, [](int width, int height) {
                return Rect{0, 0, width / 2, height / 2};
            });
            EXPECT_EQ(fitted.width(), upright.width() / 2);
        }
    // 6, a phone held upright: the stored left column becomes the top row.
    EXPECT_EQ(decodePicture(test::withExifOrientation(plain, 6)).pixel(15, 0), stored.pixel(0, 0));
}

TEST(PictureDecoderTest, ContentDecidesNotTheName)
{
    const test::TempDir dir;
    const RgbaPicture picture = blocks(12, 8);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    // Each ending belongs to another format than the data, in mixed case too. The encodings are
    // lossless, so the pixels have to match exactly.
    const Case cases[] = {{"photo.jpg", test::EncodeTestPng(picture)},
                          {"photo.PNG", test::EncodeTestWebp(picture)},
                          {"photo.bmp", test::EncodeTestGif(picture)},
                          {"photo.Tif", test::EncodeTestTiff(picture)},
                          {"photo.webp", bmpOf(picture)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        test::WriteBytes(path, c.data);
        Picture p;
        p.loadFromFile(path);
        EXPECT_EQ(test::maxDifference(p.bitmap(), asBitmap(picture)), 0);
    }
    // A name that is no picture's is still refused, whatever it holds.
    test::WriteBytes(dir.file("notes.txt"), test::EncodeTestPng(picture));
    Picture p;
    EXPECT_NE(test::pictureErrorOf([&] { p.loadFromFile(dir.file("notes.txt")); }).find("not a picture type"), std::string::npos);
    // And bytes of no known kind say so, with the file's name.
    test::WriteBytes(dir.file("empty.png"), {'n', 'o', 'p', 'e'});
    const std::string error = test::pictureErrorOf([&] { p.loadFromFile(dir.file("empty.png")); });
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;
    EXPECT_NE(error.find("not a picture of a known kind"), std::string::npos) << error;
}

TEST(PictureDecoderTest, TruncatedDataGivesAnErrorNamingTheFormat)
{
    const RgbaPicture picture = blocks(40, 30);
    struct Case {
        const char* format;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {{"PNG", test::EncodeTestPng(picture)},   {"WebP", test::EncodeTestWebp(picture)},
                          {"GIF", test::EncodeTestGif(picture)},   {"TIFF", test::EncodeTestTiff(picture)},
                          {"HEIF", test::EncodeTestHeif(picture)}, {"JPEG", test::EncodeTestJpeg(asBitmap(picture), test::JpegKind::Colour)}};
    // Twenty bytes still hold the signature of each format, so the data is recognised and the
    // error can name the format; the longer cuts let the decoder get further before the data runs
    // out.
    for (const Case& c : cases)
        for (std::size_t size : {std::size_t(20), c.data.size() / 2, c.data.size() * 3 / 4}) {
            SCOPED_TRACE(std::string(c.format) + " cut to " + std::to_string(size));
            const std::vector<std::uint8_t> cut(c.data.begin(), c.data.begin() + std::ptrdiff_t(size));
            const std::string error = test::pictureErrorOf([&] { decodePicture(cut); });
            EXPECT_NE(error.find(c.format), std::string::npos) << error;
        }
}

void putLittle(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t value, int bytes)
{
    // Writes the lowest byte first, as GIF and WebP store numbers: 19999 is 0x4E1F and becomes 1F
    // 4E 00 in three bytes. The field has to lie inside data, which is not resized.
    for (int i = 0; i < bytes; ++i)
        data[at + i] = std::uint8_t(value >> (8 * i));
}

TEST(PictureDecoderTest, SizesPastTheLimitsAreRefusedBeforeDecoding)
{
    std::vector<std::uint8_t> gifScreen = test::EncodeTestGif(blocks(8, 8));
    // The screen's width and height follow the six-byte signature, two bytes each at 6 and 8;
    // 65535 is the largest value they can hold.
    putLittle(gifScreen, 6, 65535, 2);
    putLittle(gifScreen, 8, 65535, 2);
    // The frame's own size, on a small screen: 13 bytes of screen, 768 of colour
    // table, 8 of control extension, then the descriptor's left, top, width, height.
    std::vector<std::uint8_t> gifFrame = test::EncodeTestGif(blocks(8, 8));
    // 13 + 768 + 8 = 789 is where the descriptor's marker 0x2C has to stand. Left and top take 790
    // to 793, which puts the width at 794 and the height at 796. If the encoder's layout changes,
    // this stops the test before other bytes are overwritten.
    ASSERT_EQ(gifFrame[789], 0x2C);
    putLittle(gifFrame, 794, 65535, 2);
    putLittle(gifFrame, 796, 65535, 2);
    // An animation's canvas (VP8X: width - 1 and height - 1 in three bytes each).
    const RgbaPicture small = blocks(8, 8), other = blocks(8, 8, 128);
    std::vector<std::uint8_t> webp = test::EncodeTestWebp(small, &other);
    // The RIFF header takes 12 bytes, the chunk's name and length 8 and its flags 4, so width - 1
    // starts at 24 and height - 1 at 27.
    ASSERT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8X");
    putLittle(webp, 24, 20000 - 1, 3);
    putLittle(webp, 27, 20000 - 1, 3);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* claim;
    };
    // 20000 x 20000 has sides that would pass on their own but makes 400 million pixels, so that
    // PNG case tests the limit on the area.
    const Case cases[] = {
        {"png", test::PictureClaiming(PictureFormat::Png, 65535, 65535), "PNG picture claims 65535 x 65535 pixels"},
        {"png within sides", test::PictureClaiming(PictureFormat::Png, 20000, 20000),
         "PNG picture claims 20000 x 20000 pixels"},
        {"gif screen", gifScreen, "GIF picture claims 65535 x 65535 pixels"},
        {"gif frame", gifFrame, "GIF picture claims 65535 x 65535 pixels"},
        {"webp canvas", webp, "WebP picture claims 20000 x 20000 pixels"},
        {"tiff", test::PictureClaiming(PictureFormat::Tiff, 60000, 60000), "TIFF picture claims 60000 x 60000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = test::pictureErrorOf([&] { decodePicture(c.data); });
        EXPECT_NE(error.find(c.claim), std::string::npos) << error;
    }
    // Past a side's limit, however few pixels.
    putLittle(webp, 24, 70000 - 1, 3);
    putLittle(webp, 27, 8 - 1, 3);
    const std::string wide = test::pictureErrorOf([&] { decodePicture(webp); });
    EXPECT_NE(wide.find("WebP picture claims 70000 x 8 pixels"), std::string::npos) << wide;
}

// A 2.6 MB file may well hold 30000 x 30000 pixels, but not the 2.7 GB they take
// decoded: each format's header claim is refused as a whole JPEG's is, before libpng
// and the others allocate and decode for half a minute, naming the file and its kind.
TEST(PictureDecoderTest, BombsThatTheirBytesCouldHoldAreRefusedByMemory)
{
    const test::TempDir dir;
    for (PictureFormat format : {PictureFormat::Png, PictureFormat::Webp, PictureFormat::Gif, PictureFormat::Tiff,
                                 PictureFormat::Heif, PictureFormat::Bmp}) {
        // The format's name serves twice, as the file's ending and in the message expected below.
        const std::string kind = pictureFormatName(format);
        SCOPED_TRACE(kind);
        const std::string path = dir.file("bomb." + kind);
        test::WriteBytes(path, test::PictureClaiming(format, 30000, 30000, 2'600'000));
        Picture picture;
        const std::string error = test::pictureErrorOf([&] { picture.loadFromFile(path); });
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("the " + kind + " picture claims 30000 x 30000 pixels"), std::string::npos) << error;
        // A refused load has to leave the picture empty, with no partly filled bitmap behind.
        EXPECT_TRUE(picture.isEmpty());
    }
}

// Kilobytes, found by fuzzing, whose grid item makes libheif allocate gigabytes for a
// picture that states a small size: one declares a canvas of 10480 x 15120 pixels, the
// other lists its grid in a second item box and has no item locations at all.
TEST(PictureDecoderTest, AHeifGridsCanvasIsCheckedBeforeLibheifAllocatesIt)
{
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"grid-canvas-bomb.heic", "HEIF picture claims 10480 x 15120 pixels"},
        {"grid-without-item-locations.heic", "its grid cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::uint8_t> data = test::ReadBytes(std::string(VISTREL_FUZZ_SEEDS "/heif/") + c.file);
        // ru_maxrss is the highest resident size the process has reached so far, in kilobytes on
        // Linux, and it does not fall again. The difference is what this decode added to the peak.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const std::string error = test::pictureErrorOf([&] { decodePicture(data); });
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A canvas of 10480 x 15120 would take 475 MB at three bytes a pixel, so filling it would
        // go far past this limit of 100 MB.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kilobytes more at the peak";
    }
}

} // namespace
} // namespace vistrel
