#include "platform/raster/Resampler.h"
#include "tests/platform/raster/CodedBitmap.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tests/platform/raster/ReferenceResample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace vistrel {
namespace {

struct SizePair {
    int sourceWidth, sourceHeight, width, height;
};

void PrintTo(const SizePair& p, std::ostream* os)
{
    *os << p.sourceWidth << "x" << p.sourceHeight << " -> " << p.width << "x" << p.height;
}

class ResamplerAgainstReference : public testing::TestWithParam<SizePair> {};

// Within a grey level everywhere: only the rounding of the fixed-point weights and of
// the 16-bit values between the passes may differ.
TEST_P(ResamplerAgainstReference, MatchesTheFloatFilter)
{
    const SizePair p = GetParam();
    const Bitmap24 source = test::photoLikeBitmap(p.sourceWidth, p.sourceHeight, 7);
    Bitmap24 target(p.width, p.height);
    test::guardSlack(target);
    Resampler(p.sourceWidth, p.sourceHeight, p.width, p.height).resample(source, target);
    const Bitmap24 expected = test::referenceResample(source, p.width, p.height);
    EXPECT_LE(test::meanDifference(target, expected), 1.0);
    EXPECT_LE(test::maxDifference(target, expected), 1);
    EXPECT_TRUE(test::slackIntact(target));
}

// Fed a row at a time, as a decoder gives them, it makes exactly the same pixels.
TEST_P(ResamplerAgainstReference, RowByRowMakesTheSamePixels)
{
    const SizePair p = GetParam();
    const Bitmap24 source = test::photoLikeBitmap(p.sourceWidth, p.sourceHeight, 5);
    const Resampler resampler(p.sourceWidth, p.sourceHeight, p.width, p.height);
    Bitmap24 target(p.width, p.height);
    test::guardSlack(target);
    Resampler::Rows rows(resampler, target);
    for (int y = 0; y < p.sourceHeight; ++y) {
        std::copy_n(source.row(y), 3 * std::size_t(p.sourceWidth), rows.nextRow());
        rows.rowWritten();
    }
    EXPECT_EQ(test::maxDifference(target, resampler.resample(source)), 0);
    EXPECT_TRUE(test::slackIntact(target));
}

INSTANTIATE_TEST_SUITE_P(SizePairs, ResamplerAgainstReference,
                         testing::Values(SizePair{450, 300, 324, 216},  // the show's 0.72
                                         SizePair{600, 400, 161, 107},  // to a quarter and less
                                         SizePair{97, 61, 240, 151},    // enlarged
                                         SizePair{20, 14, 77, 53},      // enlarged a lot
                                         SizePair{300, 90, 300, 41},    // height only
                                         SizePair{301, 40, 129, 40},    // width only
                                         SizePair{43, 29, 1, 1},        // to one pixel
                                         SizePair{1, 1, 5, 7},          // from one pixel
                                         SizePair{1, 37, 3, 9},         // from one column
                                         SizePair{101, 33, 57, 19},     // odd widths
                                         SizePair{13, 7, 8, 5},         // 24-byte rows, no padding
                                         SizePair{5000, 3, 7, 2}));     // a wide window per pixel

TEST(ResamplerTest, AnUnchangedSizeCopiesExactly)
{
    const Bitmap24 source = test::photoLikeBitmap(123, 45, 3);
    const Bitmap24 copy = resampled(source, 123, 45);
    EXPECT_EQ(test::maxDifference(copy, source), 0);
}

TEST(ResamplerTest, AFlatColourStaysFlat)
{
    const Rgb colour{201, 3, 77};
    for (SizePair p : {SizePair{640, 480, 333, 250}, SizePair{17, 9, 61, 40}, SizePair{99, 1, 1, 66}}) {
        const Bitmap24 result = resampled(Bitmap24(p.sourceWidth, p.sourceHeight, colour), p.width, p.height);
        EXPECT_EQ(test::maxDifference(result, Bitmap24(p.width, p.height, colour)), 0)
            << testing::PrintToString(p);
    }
}

// The weights reach past the edges: the picture must not darken or tint towards them.
TEST(ResamplerTest, ExtremesSurviveAtTheEdges)
{
    Bitmap24 source(40, 30, {255, 255, 255});
    source.fill({0, 0, 20, 30}, {0, 0, 0});
    const Bitmap24 result = resampled(source, 17, 13);
    for (int y = 0; y < result.height(); ++y) {
        EXPECT_EQ(result.pixel(0, y), (Rgb{0, 0, 0}));
        EXPECT_EQ(result.pixel(16, y), (Rgb{255, 255, 255}));
    }
}

TEST(ResamplerTest, RefusesSizesItCannotHold)
{
    EXPECT_THROW(Resampler(0, 10, 10, 10), std::invalid_argument);
    EXPECT_THROW(Resampler(10, 10, 10, Bitmap24::kMaxSide + 1), std::invalid_argument);
    Bitmap24 wrong(9, 10);
    EXPECT_THROW(Resampler(10, 10, 5, 5).resample(wrong), std::invalid_argument);
}

} // namespace
} // namespace vistrel
