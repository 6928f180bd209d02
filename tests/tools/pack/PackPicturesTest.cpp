// What the packer stores of photos as people have them: every format, turned upright,
// in sRGB, shrunk to a size asked for, or byte for byte when the show takes it as it is.
#include "archive/ArchiveReader.h"
#include "archive/OpenArchive.h"
#include "platform/raster/ExifOrientation.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/PhotoDetails.h"
#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"
#include "platform/raster/Resampler.h"
#include "tests/common/TestFiles.h"
#include "tests/platform/raster/ClaimingPictures.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tools/pack/PackCommand.h"
#include "tools/vips/VipsPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace vistrel {
namespace {

// Four quadrants of clearly different colours, with a dark mark in the top-left corner
// so that a turned picture shows which way it turned.
Bitmap24 Quadrants(int width, int height)
{
    // The colour index is 2 for the lower half plus 1 for the right half: in a 64 x 48 picture,
    // pixel (40, 30) gives 2 + 1 = 3, the last colour. The mark then covers a sixth of each side,
    // here 10 x 8 pixels.
    Bitmap24 bitmap(width, height);
    const Rgb colours[] = {{220, 40, 40}, {40, 200, 60}, {50, 60, 210}, {230, 220, 60}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    bitmap.fill({0, 0, width / 6, height / 6}, {10, 10, 10});
    return bitmap;
}

// The picture encoded by libvips with a saver's options, e.g. ".png" or ".jpg[Q=95]".
std::vector<std::uint8_t> Encoded(const VipsPicture& picture, const char* format)
{
    void* buffer = nullptr;
    std::size_t size = 0;
    // The nullptr at the end closes the variable list of options, as in the other libvips calls
    // here.
    CheckVips(vips_image_write_to_buffer(picture.get(), format, &buffer, &size, nullptr), format);
    // libvips hands over a buffer that the caller must release with g_free. The returned vector is
    // a copy made before owned goes out of scope, and the buffer is released even if making that
    // copy throws.
    const std::unique_ptr<void, decltype(&g_free)> owned(buffer, g_free);
    return {static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size};
}

std::vector<std::uint8_t> Encoded(const Bitmap24& bitmap, const char* format)
{
    return Encoded(VipsPicture::fromBitmap(bitmap), format);
}

class PackPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartVips(1);
        test::WriteBytes(program_, std::vector<std::uint8_t>(100, 0xCC));
        // The packer refuses a program without execute permission, so the mode has to be set by
        // hand.
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        test::WriteBytes(dir_.file(name), bytes);
        return dir_.file(name);
    }

    int pack(std::vector<std::string> arguments)
    {
        // The output and the program go in front, so a test passes just its options and pictures.
        // err_ is emptied to hold the messages of this run alone.
        arguments.insert(arguments.begin(), {"-o", bundle_, "--program", program_});
        err_.str("");
        return RunPackCommand(arguments, dir_.file("vistrel-pack"), out_, err_);
    }

    // Record i of the bundle as the show decodes it.
    Bitmap24 shown(int i) { return OpenArchive(bundle_)->LoadPicture(i).bitmap().clone(); }
    // Opens the bundle anew, so it reads what the latest pack() wrote. Record 0 is the background,
    // which is the first picture when none is given; the packed files therefore start at record 1.
    std::vector<std::uint8_t> storedData(int i) { return OpenArchive(bundle_)->ReadData(i); }

    // Declared first because program_ and bundle_ are built from it.
    test::TempDir dir_;
    std::string program_ = dir_.file("vistrel");
    std::string bundle_ = dir_.file("bundle");
    std::ostringstream out_, err_;
};

TEST_F(PackPictures, EveryFormatIsStoredAsAJpegTheShowReads)
{
    const Bitmap24 picture = Quadrants(64, 48);
    // Transparent parts are laid over black, as the show lays them from a folder.
    Bitmap24 halfBlack = picture.clone();
    // The upper 24 rows become black: that is where the alpha channel made below is 0.
    halfBlack.fill({0, 0, 64, 24}, {});
    VipsPicture withAlpha;
    VipsPicture mask;
    CheckVips(vips_black(mask.receive(), 64, 48, nullptr), "mask");
    VipsPicture opaqueBelow;
    // The mask starts as zeros, fully transparent. This draws a filled 255 rectangle in place from
    // row 24 down, so the lower half is opaque. The arguments after the ink value are left, top,
    // width and height.
    CheckVips(vips_draw_rect1(mask.get(), 255, 0, 24, 64, 24, "fill", TRUE, nullptr), "mask");
    CheckVips(vips_cast_uchar(mask.get(), opaqueBelow.receive(), nullptr), "mask");
    // Adds the mask as a fourth band behind the three colour bands.
    CheckVips(vips_bandjoin2(VipsPicture::fromBitmap(picture).get(), opaqueBelow.get(), withAlpha.receive(), nullptr),
              "alpha");
    // With an sRGB interpretation libvips takes the fourth band as alpha.
    withAlpha.get()->Type = VIPS_INTERPRETATION_sRGB;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // A reference, so picture and halfBlack have to outlive the table; both are locals of this
        // test.
        const Bitmap24& expected;
        double tolerance;   // mean difference: the lossy formats and the JPEG stored
    };
    const Case cases[] = {
        {"a.png", Encoded(picture, ".png"), picture, 3},
        {"alpha.png", Encoded(withAlpha, ".png"), halfBlack, 3},
        {"a.webp", Encoded(picture, ".webp[Q=95]"), picture, 5},
        {"a.heic", Encoded(picture, ".heic[Q=95]"), picture, 6},
        {"a.gif", Encoded(picture, ".gif"), picture, 4},
        {"a.tif", Encoded(picture, ".tif"), picture, 3},
        {"a.bmp", EncodeBmp(picture), picture, 3},
    };
    std::vector<std::string> files;
    // The files are packed in table order, which ties cases[i] to record i + 1.
    for (const Case& c : cases)
        files.push_back(write(c.name, c.bytes));
    ASSERT_EQ(pack(files), 0) << err_.str();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<std::uint8_t> stored = storedData(int(i) + 1);
        // Has to stop the test here when it fails, since the next line reads the first two bytes.
        ASSERT_GE(stored.size(), 2u);
        EXPECT_TRUE(stored[0] == 0xFF && stored[1] == 0xD8) << "a JPEG stream";
        EXPECT_LT(test::meanDifference(shown(int(i) + 1), cases[i].expected), cases[i].tolerance);
    }
}

// Every EXIF orientation is stored upright, with no orientation left to apply twice.
TEST_F(PackPictures, RotatedJpegsAreStoredUpright)
{
    const Bitmap24 stored = Quadrants(60, 40);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        VipsPicture picture = VipsPicture::fromBitmap(stored);
        // Sets the metadata alone and leaves the pixels as they are; the JPEG saver writes it out
        // as the EXIF orientation.
        vips_image_set_int(picture.get(), VIPS_META_ORIENTATION, orientation);
        const std::string file = write("turned.jpg", Encoded(picture, ".jpg[Q=95]"));
        // Makes sure that the saved file really carries the orientation; without it the checks
        // below would pass for a picture that needs no turn.
        ASSERT_EQ(readJpegHeader(test::ReadBytes(file)).orientation.value(), orientation) << "the fixture";
        ASSERT_EQ(pack({file}), 0) << err_.str();
        const std::vector<std::uint8_t> data = storedData(1);
        EXPECT_EQ(readJpegHeader(data).orientation.value(), 1);
        // Orientation 1 must come through byte for byte, while 2 to 8 must be encoded anew because
        // their pixels move.
        EXPECT_EQ(data == test::ReadBytes(file), orientation == 1) << "stored as it is only when upright";
        // The expected picture is turned by the same class from the source bitmap, so the mean
        // difference left is the loss of the JPEG encodings.
        const Bitmap24 upright = ExifOrientation(orientation).apply(stored.clone());
        EXPECT_LT(test::meanDifference(shown(1), upright), 3);
        // Each corner has its colour: the dark mark of the stored top left among them.
        const Bitmap24 shownPicture = shown(1);
        // Orientations 5 to 8 swap the sides, 60 x 40 to 40 x 60. The loop below reads both
        // pictures at coordinates taken from upright, so their widths have to agree first.
        ASSERT_EQ(shownPicture.width(), upright.width());
        // The mark covers 10 x 6 of 60 x 40 pixels, 2.5 % of the picture, so a mean over the whole
        // hardly notices it. These points, two pixels in from three corners, do.
        for (const auto& [x, y] : {std::pair{2, 2}, {upright.width() - 3, 2}, {2, upright.height() - 3}})
        {
            const Rgb a = shownPicture.pixel(x, y), b = upright.pixel(x, y);
            // The three channel differences are added up. JPEG loss stays below 60, while the mark
            // against the red quadrant gives 210 + 30 + 30 = 270.
            EXPECT_LT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 60) << x << "," << y;
        }
    }
}

// GIMP writes JFIF, then a comment, then EXIF: the turn is found there too, so the
// picture is not stored as it is, sideways.
TEST_F(PackPictures, OrientationAfterACommentIsFound)
{
    const Bitmap24 stored = Quadrants(60, 40);
    // A half turn, which keeps the size, and a quarter turn, which swaps width and height.
    for (int orientation : {3, 6}) {
        SCOPED_TRACE(orientation);
        const std::vector<std::uint8_t> jpeg = test::EncodeTestJpeg(stored, test::JpegKind::Colour);
        const std::string file =
            write("gimp.jpg", test::withExifOrientation(jpeg, orientation, false, test::ExifPlace::AfterComment));
        ASSERT_EQ(pack({file}), 0) << err_.str();
        EXPECT_NE(storedData(1), test::ReadBytes(file));
        EXPECT_EQ(readJpegHeader(storedData(1)).orientation.value(), 1);
        // Starts from the decoded file rather than from the bitmap, so the loss of the first
        // encoding is on both sides of the comparison.
        const Bitmap24 upright = ExifOrientation(orientation).apply(DecodeJpeg(test::ReadBytes(file)));
        EXPECT_LT(test::meanDifference(shown(1), upright), 3);
    }
}

TEST_F(PackPictures, ReencodedPhotosKeepTheirDateDescriptionAndPosition)
{
    PhotoDetails details;
    details.taken = PhotoDate{2019, 3, 2, 10, 11, 12};
    details.description = "Snow on the pass";
    details.position = GeoPosition{46.5603, 8.5614};
    // The strip option keeps libvips from writing metadata of its own, so the inserted EXIF
    // segment is the one the packer finds.
    const std::vector<std::uint8_t> photo =
        test::withSegment(Encoded(Quadrants(120, 80), ".jpg[Q=95,strip]"), exifSegmentFor(details));
    const std::string file = write("pass.jpg", photo);
    // 120 x 80 has to shrink to 60 x 40, which rules out storing the file as it is. The details
    // then survive only if the packer writes them into the new JPEG.
    ASSERT_EQ(pack({"--max-size", "60x40", file, file}), 0) << err_.str();
    const std::vector<std::uint8_t> data = storedData(1);
    ASSERT_NE(data, photo) << "shrunk, so encoded anew";
    const PhotoDetails kept = readPhotoDetails(data);
    EXPECT_EQ(kept.taken, details.taken);
    EXPECT_EQ(kept.description, details.description);
    // Stops the test when there is no position, since the next lines dereference it.
    ASSERT_TRUE(kept.position);
    // EXIF holds a position as fractions of degrees, minutes and seconds, so it comes back
    // rounded. 1e-5 degrees is about a metre on the ground.
    EXPECT_NEAR(kept.position->latitude, 46.5603, 1e-5);
    EXPECT_NEAR(kept.position->longitude, 8.5614, 1e-5);
    EXPECT_EQ(readJpegHeader(data).orientation.value(), 1);
    EXPECT_EQ(shown(1).width(), 60);
}

// A profile that makes no difference keeps the file as it is; another is applied.
TEST_F(PackPictures, EmbeddedProfilesBecomeSrgb)
{
    const Bitmap24 picture = Quadrants(48, 32);
    VipsPicture srgb = VipsPicture::fromBitmap(picture);
    VipsPicture tagged;
    // From sRGB to sRGB: the pixel values hardly change, but the result carries an embedded
    // profile.
    CheckVips(vips_icc_transform(srgb.get(), tagged.receive(), "srgb", "input_profile", "srgb", nullptr), "sRGB");
    VipsPicture wide;
    // The same colours expressed in P3, so the stored numbers differ and look wrong to a reader
    // that ignores the profile.
    CheckVips(vips_icc_transform(srgb.get(), wide.receive(), "p3", "input_profile", "srgb", nullptr), "P3");
    const std::string sameColours = write("srgb.jpg", Encoded(tagged, ".jpg[Q=95]"));
    const std::string p3 = write("p3.jpg", Encoded(wide, ".jpg[Q=95]"));
    ASSERT_FALSE(readJpegHeader(test::ReadBytes(p3)).iccProfile.empty()) << "the fixture";
    ASSERT_FALSE(readJpegHeader(test::ReadBytes(sameColours)).iccProfile.empty()) << "the fixture";
    // Unconverted P3 numbers are more than 5 away from the picture. That is what gives the limit
    // of 3 at the end its meaning: it can be met only if the profile was applied.
    ASSERT_GT(test::meanDifference(DecodeJpeg(test::ReadBytes(p3)), picture), 5) << "P3 numbers differ from sRGB's";

    ASSERT_EQ(pack({sameColours, p3}), 0) << err_.str();
    EXPECT_EQ(storedData(1), test::ReadBytes(sameColours));
    // The pixels are sRGB now; a P3 profile left in the file would have them converted a second
    // time.
    EXPECT_TRUE(readJpegHeader(storedData(2)).iccProfile.empty());
    EXPECT_LT(test::meanDifference(shown(2), picture), 3);
}

// Gradients, and fine stripes that tell a low-pass filter from dropped pixels.
Bitmap24 StripedPhoto(int width, int height)
{
    Bitmap24 photo(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The stripes start below five eighths of the height. They are two pixels wide and
            // change places every three rows: at y = 3000 of 4000, x = 0 and 1 are white, 2 and 3
            // show the gradient, 4 and 5 are white again.
            const bool stripes = y > height * 5 / 8 && (x / 2 + y / 3) % 2 == 0;
            photo.setPixel(x, y, stripes ? Rgb{250, 250, 250}
                                         : Rgb{std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height), 90});
        }
    return photo;
}

// 6000 x 4000 to 1920 x 1080 (a JPEG) and 3000 x 2000 to 960 x 540 (a PNG): the size the
// show fits them to, resampled with a proper low-pass filter.
TEST_F(PackPictures, MaxSizeShrinksLargerPicturesToFit)
{
    const std::string jpeg = write("photo.jpg", Encoded(StripedPhoto(6000, 4000), ".jpg[Q=95]"));
    const std::string png = write("photo.png", Encoded(StripedPhoto(3000, 2000), ".png"));
    // Fits within both limits used below, so it must not be encoded again.
    const std::string small = write("small.jpg", test::MakeJpeg(400, 300));
    struct Case {
        std::string file;
        const char* maxSize;
        int width, height;
    };
    // The smaller of the two ratios decides: for 6000 x 4000 in 1920 x 1080 these are 0.32 and
    // 0.27, so the result is 1620 x 1080. The PNG has the same ratios and comes to 810 x 540.
    for (const Case& c : {Case{jpeg, "1920x1080", 1620, 1080}, Case{png, "960x540", 810, 540}}) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(pack({"--max-size", c.maxSize, c.file, small}), 0) << err_.str();
        const Bitmap24 stored = shown(1);
        ASSERT_EQ(stored.width(), c.width);
        ASSERT_EQ(stored.height(), c.height);
        const Bitmap24 source = decodePicture(test::ReadBytes(c.file));
        // The reference is resampled from the full decoded file, so a way of shrinking while
        // decoding must come out close to it too.
        const Bitmap24 reference = resampled(source, c.width, c.height);
        // What shrinking without a filter would give: one source pixel for each target pixel. At
        // 6000 to 1620, x = 1 takes source column 3 and x = 2 column 7, so the fine stripes turn
        // into coarse false patterns.
        Bitmap24 dropped(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                dropped.setPixel(x, y, source.pixel(x * source.width() / c.width, y * source.height() / c.height));
        // If dropped pixels came close to the reference, the next check could not tell the two
        // ways apart. The gap between more than 6 here and less than 2 there does.
        ASSERT_GT(test::meanDifference(dropped, reference), 6) << "the fixture tells a filter from dropped pixels";
        EXPECT_LT(test::meanDifference(stored, reference), 2);
        EXPECT_EQ(storedData(2), test::ReadBytes(small)) << "a smaller JPEG stays as it is";
    }
}

// A line of a picture, 60000 x 1 (a JPEG, shrunk while decoding) or 1 x 60000 (a PNG,
// through libvips), fits as a line of one pixel, not of none.
TEST_F(PackPictures, MaxSizeKeepsOnePixelOfAVeryWideOrTallPicture)
{
    // The ratio is 1920 / 60000 = 0.032, which would make the height 0.032 pixels and round to
    // none. The tall picture has 1080 / 60000 = 0.018 and the same trouble with its width.
    const std::string wide = write("wide.jpg", test::MakeJpeg(60000, 1));
    const std::string tall = write("tall.png", Encoded(StripedPhoto(1, 60000), ".png"));
    ASSERT_EQ(pack({"--max-size", "1920x1080", wide, tall}), 0) << err_.str();
    EXPECT_EQ(shown(1).width(), 1920);
    EXPECT_EQ(shown(1).height(), 1);
    EXPECT_EQ(shown(2).width(), 1);
    EXPECT_EQ(shown(2).height(), 1080);
}

TEST_F(PackPictures, DamagedOrUnknownPicturesAreRefusedWithoutOutput)
{
    const std::vector<std::uint8_t> png = Encoded(Quadrants(64, 48), ".png");
    // The first half keeps the PNG signature, so the file is recognised as a PNG and fails while
    // being read. The text file below fails earlier: its name says PNG, but its content is no
    // known picture.
    const std::string cut = write("cut.png", {png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)});
    const std::string text = write("notes.png", {'h', 'e', 'l', 'l', 'o', '\n'});
    std::vector<std::uint8_t> heicBytes = Encoded(Quadrants(64, 48), ".heic");
    heicBytes.resize(heicBytes.size() * 2 / 3);
    const std::string heic = write("cut.heic", heicBytes);
    const std::string good = write("good.png", png);
    // Counted once the inputs are there and before a pack() runs, so a temporary file under
    // whatever name shows up at the end.
    const auto files = std::distance(std::filesystem::directory_iterator(dir_.path()), {});
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {cut, cut + " cannot be packed: the PNG picture cannot be read"},
        {heic, heic + " cannot be packed: the HEIF picture cannot be read"},
        {text, text + " is not a picture that can be packed"},
    };
    for (const Case& c : cases) {
        // A good picture comes first, so the refusal has to undo or hold back a pack that began
        // well.
        EXPECT_EQ(pack({good, c.file}), 1) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_FALSE(std::filesystem::exists(bundle_)) << c.message;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), files) << "no file left behind";
}

// Decompression bombs: 2.6 MB files whose headers claim 30000 x 30000 pixels, which
// libvips would decode to 2.7 GB over a minute. Each is refused from its header (by our
// limits, or by libwebp's and libheif's own where they see a fault first), naming the
// file and its own kind.
TEST_F(PackPictures, BombsAreRefusedFromTheirHeaders)
{
    const std::string good = write("good.jpg", test::MakeJpeg(40, 30));
    for (PictureFormat format : {PictureFormat::Png, PictureFormat::Webp, PictureFormat::Gif, PictureFormat::Tiff,
                                 PictureFormat::Heif, PictureFormat::Bmp}) {
        const std::string kind = pictureFormatName(format);
        SCOPED_TRACE(kind);
        const std::string bomb = write("bomb." + kind, test::PictureClaiming(format, 30000, 30000, 2'600'000));
        // For these two formats the expected message is that of a failed read; for the others it
        // names the claimed size.
        const bool ourClaim = format != PictureFormat::Webp && format != PictureFormat::Heif;
        const std::string message = ourClaim
                                        ? bomb + " cannot be shown: the " + kind + " picture claims 30000 x 30000 pixels"
                                        : bomb + " cannot be packed: the " + kind + " picture cannot be read";
        // With and without a size limit: asking for a smaller picture must not get a huge claim
        // past the refusal.
        for (const std::vector<std::string>& arguments :
             {std::vector{good, bomb}, {"--max-size", "1920x1080", good, bomb}}) {
            EXPECT_EQ(pack(arguments), 1);
            EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
            EXPECT_FALSE(std::filesystem::exists(bundle_));
        }
    }
}

// The archive alone, for a show given it by name: it opens as any bundle does.
TEST_F(PackPictures, ArchiveOnlyWritesTheBareArchive)
{
    const std::string picture = write("a.jpg", test::MakeJpeg(40, 30));
    const std::string archive = dir_.file("pictures.vistrel");
    // Calls the command directly because pack() adds --program, which does not go together with
    // --archive-only; the check further down expects exit code 2 for the pair.
    ASSERT_EQ(RunPackCommand({"-o", archive, "--archive-only", picture, picture}, dir_.file("vistrel-pack"), out_, err_),
              0)
        << err_.str();
    const std::unique_ptr<TArchiveReader> reader = OpenArchive(archive);
    // No program stands in front, so the archive begins at byte 0. The three records are the
    // background, taken from the first picture, and the two pictures.
    EXPECT_EQ(reader->ArchiveStart(), 0);
    EXPECT_EQ(reader->RecordCount(), 3);
    EXPECT_EQ(reader->LoadPicture(2).width(), 40);
    // Mode 0644: without a program there is no execute permission to take over.
    EXPECT_EQ(std::filesystem::status(archive).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);

    EXPECT_EQ(RunPackCommand({"-o", archive, "--archive-only", "--program", program_, picture},
                             dir_.file("vistrel-pack"), out_, err_),
              2);
    // Exit code 2 marks a mistake on the command line, unlike the 1 for a picture that is refused.
    // The values lack a side, have a side of 0, are not numbers or are too large.
    for (const char* bad : {"1920", "0x1080", "1920x", "axb", "1920x70000"})
        EXPECT_EQ(RunPackCommand({"-o", archive, "--max-size", bad, picture}, "", out_, err_), 2) << bad;
    // 0 and 101 lie just outside the accepted range.
    for (const char* bad : {"0", "101", "q"})
        EXPECT_EQ(RunPackCommand({"-o", archive, "--quality", bad, picture}, "", out_, err_), 2) << bad;
}

} // namespace
} // namespace vistrel
