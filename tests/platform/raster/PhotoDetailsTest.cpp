/*
 * Puts EXIF blocks written by exifSegmentFor into small pictures and checks what readPhotoDetails
 * gets back. Some tests go the round trip from a PhotoDetails value to bytes and back; others
 * carry the same TIFF structure inside PNG, WebP and HEIF, or let the TIFF encoder write its own
 * tags. The rest cut or damage the data: parsing then has to stay within the bytes, with
 * GuardedBytes turning an overrun into a crash, and leave out what it cannot read instead of
 * throwing.
 */
#include "platform/raster/PhotoDetails.h"

#include "platform/raster/Random.h"
#include "tests/common/TestFiles.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/PictureTestEncoder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace vistrel {
namespace {

PhotoDetails holiday()
{
    PhotoDetails details;
    details.taken = PhotoDate{2021, 7, 14, 16, 5, 9};
    details.description = "Fireworks over the lake";
    details.position = GeoPosition{46.5197, -6.6323};
    return details;
}

TEST(PhotoDetailsTest, ReadsWhatTheSegmentWritten)
{
    const std::vector<std::uint8_t> jpeg = test::withSegment(test::MakeJpeg(64, 48), exifSegmentFor(holiday()));
    const PhotoDetails read = readPhotoDetails(jpeg);
    ASSERT_TRUE(read.taken);
    EXPECT_EQ(*read.taken, (PhotoDate{2021, 7, 14, 16, 5, 9}));
    EXPECT_EQ(read.description, "Fireworks over the lake");
    ASSERT_TRUE(read.position);
    // EXIF keeps an angle as unsigned fractions plus a hemisphere letter, so the value comes back
    // rounded; 1e-6 of a degree of latitude is about 11 centimetres on the ground.
    EXPECT_NEAR(read.position->latitude, 46.5197, 1e-6);
    EXPECT_NEAR(read.position->longitude, -6.6323, 1e-6);
    EXPECT_EQ(read.describingText(), "Fireworks over the lake");
}

TEST(PhotoDetailsTest, EachPartAlone)
{
    PhotoDetails dateOnly;
    dateOnly.taken = PhotoDate{1999, 12, 31, 23, 59, 59};
    PhotoDetails placeOnly;
    // South and east, the opposite signs of holiday(), so between the two tests both hemispheres
    // of each axis are read back.
    placeOnly.position = GeoPosition{-33.8568, 151.2153};
    const PhotoDetails a = readPhotoDetails(test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(dateOnly)));
    EXPECT_EQ(a.taken, dateOnly.taken);
    EXPECT_FALSE(a.position);
    const PhotoDetails b = readPhotoDetails(test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(placeOnly)));
    EXPECT_FALSE(b.taken);
    ASSERT_TRUE(b.position);
    EXPECT_NEAR(b.position->latitude, -33.8568, 1e-6);
    EXPECT_TRUE(exifSegmentFor(PhotoDetails{}).empty());
}

TEST(PhotoDetailsTest, DescriptionFallsBackToARealComment)
{
    struct Case {
        const char* description;
        const char* comment;
        const char* expected;
    };
    // The description wins when it says something. A camera's stock text or blanks count as
    // nothing, and then the comment is used, unless it is the signature an encoder library leaves.
    // Blanks around a real text are cut off.
    const Case cases[] = {
        {"Grandma's garden", "ignored", "Grandma's garden"},
        {"", "Picnic, Sunday", "Picnic, Sunday"},
        {"OLYMPUS DIGITAL CAMERA", "Picnic", "Picnic"},
        {"   ", "CREATOR: gd-jpeg v1.0 (using IJG JPEG v62), quality = 90", ""},
        {"  Trimmed  ", "", "Trimmed"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        PhotoDetails details;
        details.description = c.description;
        std::vector<std::uint8_t> jpeg = test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(details));
        if (*c.comment)
            jpeg = test::withSegment(jpeg, test::commentSegment(c.comment));
        EXPECT_EQ(readPhotoDetails(jpeg).describingText(), c.expected) << c.description << " / " << c.comment;
    }
}

TEST(PhotoDetailsTest, LooksOnlyAtTheFirst64Kilobytes)
{
    // FF E2 is an APP2 marker and FFFF the length, which counts its own two bytes but not the
    // marker, so the segment takes 65537 bytes. With the two-byte start marker before it, the EXIF
    // segment begins at 65539, past 65536.
    std::vector<std::uint8_t> padding = {0xFF, 0xE2, 0xFF, 0xFF};
    padding.resize(2 + 0xFFFF, 'p');
    const std::vector<std::uint8_t> jpeg =
        test::withSegment(test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(holiday())), padding);
    EXPECT_FALSE(readPhotoDetails(jpeg).taken) << "the EXIF block starts past the window";
    // The same block within the window is found.
    padding.resize(1000);
    // The length has to match the new size: 1000 bytes less the marker is 998, or 0x03E6.
    padding[2] = 0x03, padding[3] = 0xE6;
    EXPECT_TRUE(readPhotoDetails(test::withSegment(test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(holiday())),
                                                   padding))
                    .taken);
}

// The TIFF structure of holiday()'s EXIF segment, as the other formats keep it.
std::vector<std::uint8_t> holidayExif()
{
    const std::vector<std::uint8_t> segment = exifSegmentFor(holiday());
    return {segment.begin() + 4 + 6, segment.end()}; // after the marker, length and "Exif\0\0"
}

test::RgbaPicture smallPicture()
{
    test::RgbaPicture picture{24, 16, std::vector<std::uint8_t>(24 * 16 * 4, 0x80)};
    return picture;
}

TEST(PhotoDetailsTest, ReadsTheExifBlockOfEachFormat)
{
    test::PngOptions png;
    png.exif = holidayExif();
    // The TIFF encoder gets a description and a date but no coordinates, which is why its case
    // expects no position.
    test::TiffOptions tiff;
    tiff.description = "Fireworks over the lake";
    tiff.dateTaken = "2021:07:14 16:05:09";
    const std::vector<std::uint8_t> heif = test::EncodeTestHeif(smallPicture(), 8, holidayExif());
    struct Case {
        const char* format;
        std::vector<std::uint8_t> file;
        bool hasPosition;
    };
    const Case cases[] = {
        {"PNG", test::EncodeTestPng(smallPicture(), png), true},
        {"WebP", test::WithWebpExif(test::EncodeTestWebp(smallPicture()), holidayExif()), true},
        {"HEIF", heif, true},
        {"TIFF", test::EncodeTestTiff(smallPicture(), tiff), false},
    };
    for (const Case& c : cases) {
        const PhotoDetails read = readPhotoDetails(c.file);
        EXPECT_EQ(read.taken, (PhotoDate{2021, 7, 14, 16, 5, 9})) << c.format;
        EXPECT_EQ(read.description, "Fireworks over the lake") << c.format;
        EXPECT_EQ(read.position.has_value(), c.hasPosition) << c.format;
    }
    EXPECT_FALSE(readPhotoDetails(test::EncodeTestPng(smallPicture())).taken);
    EXPECT_FALSE(readPhotoDetails(test::EncodeTestHeif(smallPicture())).taken);
}

// `bytes` copied to the end of a page that is followed by one that cannot be read, so
// that a read past their end stops the test.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<std::uint8_t>& bytes) : size_(bytes.size())
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        // The size is rounded up to whole pages and one guard page is added. With 4096-byte pages,
        // 5000 bytes map 8192 + 4096 = 12288, and data() starts at 12288 - 4096 - 5000 = 3192, so
        // the last byte sits right before the guard. For no bytes at all just the guard is mapped.
        mappedSize_ = (bytes.size() + page - 1) / page * page + page;
        base_ = static_cast<std::uint8_t*>(mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (base_ == MAP_FAILED || mprotect(base_ + mappedSize_ - page, page, PROT_NONE) != 0)
            throw std::runtime_error("no guarded pages");
        std::copy(bytes.begin(), bytes.end(), data());
    }
    ~GuardedBytes() { munmap(base_, mappedSize_); }
    // A copy would unmap the same pages a second time.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::uint8_t* data() const { return base_ + mappedSize_ - sysconf(_SC_PAGESIZE) - size_; }
    std::span<const std::uint8_t> span() const { return {data(), size_}; }

private:
    std::size_t size_;
    std::size_t mappedSize_ = 0;
    std::uint8_t* base_ = nullptr;
};

TEST(PhotoDetailsTest, ChunksAndBoxesAreWalkedWithinTheData)
{
    // A WebP whose last chunk has an odd length and no pad byte (as the fuzzer made
    // one), a PNG whose last chunk ends at the end, and a HEIF cut at every length.
    std::vector<std::uint8_t> webp = {'R', 'I', 'F', 'F', 13, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 1, 0, 0, 0, 'x'};
    // After 8 bytes of signature the chunk takes 4 + 4 + 1 + 4, so the next one would start at
    // byte 21, exactly the end.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 1, 't', 'E', 'X', 't', 'x', 0, 0, 0, 0};
    std::vector<std::vector<std::uint8_t>> files = {webp, png};
    const std::vector<std::uint8_t> heif = test::EncodeTestHeif(smallPicture(), 8, holidayExif());
    // Steps of three move the cut through each offset within a four-byte field. The whole file is
    // left out, since its date can be read.
    for (std::size_t size = 0; size < heif.size(); size += 3)
        files.emplace_back(heif.begin(), heif.begin() + std::ptrdiff_t(size));
    for (const std::vector<std::uint8_t>& file : files) {
        const GuardedBytes guarded(file);
        EXPECT_FALSE(readPhotoDetails(guarded.span()).taken) << file.size() << " bytes";
    }
}

TEST(PhotoDetailsTest, HostileBlocksGiveWhatCanBeRead)
{
    // Not JPEG, a start marker alone, a segment longer than the data.
    EXPECT_FALSE(readPhotoDetails(std::vector<std::uint8_t>{'P', 'N', 'G', 0}).taken);
    EXPECT_FALSE(readPhotoDetails(std::vector<std::uint8_t>{0xFF, 0xD8}).taken);
    std::vector<std::uint8_t> cut = exifSegmentFor(holiday());
    // The length bytes still state the full segment, so it claims more than is there. No value is
    // expected; the call just has to return.
    cut.resize(cut.size() / 2);
    readPhotoDetails(test::withSegment({0xFF, 0xD8, 0xFF, 0xD9}, cut));

    // A description of megabytes (the segment says 64 KB; the text is bounded), not
    // UTF-8, with control characters.
    PhotoDetails loud;
    loud.description = std::string(60000, '\xff') + "\x01\x1b";
    const PhotoDetails read = readPhotoDetails(test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(loud)));
    EXPECT_LE(read.description.size(), kPhotoTextLimit);

    // Every byte of a real block damaged in turn, and random bytes over it: nothing read
    // outside the data, nothing thrown, and a date read is a date.
    const std::vector<std::uint8_t> good = test::withSegment(test::MakeJpeg(8, 8), exifSegmentFor(holiday()));
    Random random(20210714);
    // Starts after the two-byte start marker and covers the segment's marker, length and contents.
    // Each position gets four random values from a fixed seed, so a failure can be repeated.
    for (std::size_t at = 2; at < 2 + exifSegmentFor(holiday()).size(); ++at)
        for (int round = 0; round < 4; ++round) {
            std::vector<std::uint8_t> damaged = good;
            damaged[at] = std::uint8_t(random.below(256));
            const PhotoDetails details = readPhotoDetails(damaged);
            if (details.taken) {
                EXPECT_GE(details.taken->month, 1);
                EXPECT_LE(details.taken->month, 12);
            }
            if (details.position) {
                EXPECT_LE(std::abs(details.position->latitude), 90);
            }
        }
}

} // namespace
} // namespace vistrel
