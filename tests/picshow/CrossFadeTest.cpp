#include "picshow/CrossFade.h"

#include "picshow/BlendRow.h"
#include "platform/raster/CpuFeatures.h"
#include "platform/raster/StreamedRow.h"
#include "platform/raster/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vistrel {
namespace {

// The high-multiply share is exact for every byte at every percentage a row blends at.
TEST(CrossFade, ShareOfAByteIsExactOverTheWholeRange)
{
    for (int percent = 1; percent <= 99; ++percent)
        for (unsigned byte = 0; byte <= 255; ++byte)
            ASSERT_EQ(percentOfByte(byte, percentMultiplier(percent)), byte * unsigned(percent) / 100)
                << byte << " at " << percent;
}

#if defined(__x86_64__) || defined(__i386__)
// Both versions of the row blend called directly on the same rows, every byte compared,
// in place and into a row of its own: lengths around both vector widths and a 4K row,
// at every offset within a vector (the streamed stores start at the first aligned
// byte) and every percentage. The cross-fade uses one of them; VISTREL_NO_AVX2 picks
// the baseline.
TEST(CrossFade, Avx2RowBlendMatchesTheBaselineByteForByte)
{
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "this processor has no AVX2";
    Random random(7);
    std::vector<std::uint8_t> old(3 * 3840 + 64), next(old.size()), out(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) {
        old[i] = std::uint8_t(random.below(256));
        next[i] = std::uint8_t(random.below(256));
        out[i] = std::uint8_t(random.below(256));
    }
    for (bool inPlace : {true, false})
        for (std::size_t count : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 3 * 3840})
            for (std::size_t offset = 0; offset < 32; offset += 5)
                for (int percent = 1; percent <= 99; ++percent) {
                    std::vector<std::uint8_t> baseline = inPlace ? old : out, avx2 = baseline;
                    const auto from = [&](std::vector<std::uint8_t>& d) { return (inPlace ? d : old).data(); };
                    blendRowBaseline(baseline.data() + offset, from(baseline) + offset, next.data() + offset,
                                     count, percent);
                    blendRowAvx2(avx2.data() + offset, from(avx2) + offset, next.data() + offset, count, percent);
                    finishStreamedRows();
                    ASSERT_EQ(baseline, avx2) << count << " bytes from " << offset << " at " << percent
                                              << (inPlace ? " in place" : "");
                }
}
#endif

// The run of these tests with VISTREL_NO_AVX2 set exercises the baseline through
// CrossFade, as a processor without AVX2 would.
TEST(CrossFade, NoAvx2InTheEnvironmentForcesTheBaseline)
{
    if (!std::getenv("VISTREL_NO_AVX2"))
        GTEST_SKIP() << "VISTREL_NO_AVX2 not set";
    EXPECT_FALSE(UseAvx2());
}

std::uint8_t plainBlend(int d, int s, int percent)
{
    return std::uint8_t(d * (100 - percent) / 100 + s * percent / 100);
}

// Every pair of bytes at every percentage: the picture faded from holds byte x and the
// one faded to byte y at pixel (x, y), in all three channels. Blended in place and into
// a third bitmap (what it held before must not show, percent 0 included).
TEST(CrossFade, EveryBytePairAtEveryPercentage)
{
    Bitmap24 from(256, 256), to(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            from.setPixel(x, y, Rgb{std::uint8_t(x), std::uint8_t(x), std::uint8_t(x)});
            to.setPixel(x, y, Rgb{std::uint8_t(y), std::uint8_t(y), std::uint8_t(y)});
        }
    for (bool inPlace : {true, false})
        for (int percent = 0; percent <= 100; ++percent) {
            Bitmap24 dst = inPlace ? from.clone() : Bitmap24(256, 256, Rgb{1, 2, 3});
            CrossFade(dst, inPlace ? dst : from, to, percent);
            for (int y = 0; y < 256; ++y) {
                const std::uint8_t* row = dst.row(y);
                for (int i = 0; i < 256 * 3; ++i)
                    ASSERT_EQ(row[i], plainBlend(i / 3, y, percent))
                        << "d " << i / 3 << " s " << y << " at " << percent << (inPlace ? " in place" : "");
            }
        }
}

TEST(CrossFade, NamedCases)
{
    struct Case {
        std::uint8_t d, s;
        int percent;
        std::uint8_t result;
    };
    for (Case c : {Case{255, 255, 50, 254}, Case{200, 100, 50, 150}, Case{17, 230, 0, 17},
                   Case{17, 230, 100, 230}, Case{255, 255, 99, 254}, Case{255, 0, 99, 2}}) {
        Bitmap24 dst(1, 1, Rgb{c.d, c.d, c.d});
        Bitmap24 src(1, 1, Rgb{c.s, c.s, c.s});
        CrossFade(dst, dst, src, c.percent);
        EXPECT_EQ(dst.row(0)[0], c.result) << int(c.d) << " " << int(c.s) << " at " << c.percent;
    }
}

// Every width from 1 to 64 (the vector body and the byte tail, odd row lengths): each
// pixel right, and the row padding and the rows of a larger destination untouched.
TEST(CrossFade, EveryWidthLeavesTheRestOfTheDestinationAlone)
{
    for (int width = 1; width <= 64; ++width) {
        SCOPED_TRACE(width);
        Bitmap24 src(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                src.setPixel(x, y, Rgb{std::uint8_t(x * 7), std::uint8_t(y * 50 + x), std::uint8_t(255 - x)});
        Bitmap24 dst(width + 2, 4, Rgb{90, 160, 210});
        const std::size_t padding = dst.stride() - std::size_t(dst.width()) * 3;
        for (int y = 0; y < 4; ++y)
            for (std::size_t i = 0; i < padding; ++i)
                dst.row(y)[dst.width() * 3 + i] = 0xA5;
        CrossFade(dst, dst, src, 37);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < width + 2; ++x) {
                const Rgb expected = (y < 3 && x < width)
                                         ? Rgb{plainBlend(90, x * 7 % 256, 37),
                                               plainBlend(160, y * 50 + x, 37), plainBlend(210, 255 - x, 37)}
                                         : Rgb{90, 160, 210};
                ASSERT_EQ(dst.pixel(x, y), expected) << x << "," << y;
            }
            for (std::size_t i = 0; i < padding; ++i)
                ASSERT_EQ(dst.row(y)[dst.width() * 3 + i], 0xA5);
        }
    }
}

} // namespace
} // namespace vistrel
