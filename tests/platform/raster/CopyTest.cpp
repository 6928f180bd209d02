#include "platform/raster/Copy.h"
#include "platform/raster/Region.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <sstream>

namespace vistrel {
namespace {

constexpr std::uint8_t kSourceTag = 200;
constexpr std::uint8_t kGuard = 0xEE;
const Rgb kBackground{1, 2, 9};

// A source whose every pixel names its own coordinates: red = x, green = y.
Bitmap24 coordinateSource(int width, int height)
{
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, {std::uint8_t(x), std::uint8_t(y), kSourceTag});
    return b;
}

// A target filled with the background, its row padding and the slack behind the last
// row set to guard bytes that no copy may touch.
Bitmap24 guardedTarget(int width, int height)
{
    Bitmap24 b(width, height, kBackground);
    for (int y = 0; y < height; ++y)
        std::fill(b.row(y) + 3 * width, b.row(y) + b.stride(), kGuard);
    std::fill_n(b.bits() + b.stride() * height, Bitmap24::kReadSlack, kGuard);
    return b;
}

bool guardsIntact(const Bitmap24& b)
{
    for (int y = 0; y < b.height(); ++y)
        for (std::size_t i = 3 * std::size_t(b.width()); i < b.stride(); ++i)
            if (b.row(y)[i] != kGuard)
                return false;
    const std::uint8_t* slack = b.bits() + b.stride() * b.height();
    return std::all_of(slack, slack + Bitmap24::kReadSlack, [](auto v) { return v == kGuard; });
}

// The position along a destination axis of coordinate t, or nothing when the signed
// extent does not paint it (origin with extent -n paints origin - n + 1 .. origin).
std::optional<int> walkIndex(int t, int origin, int extent)
{
    const int i = extent > 0 ? t - origin : origin - t;
    if (i < 0 || i >= std::abs(extent))
        return std::nullopt;
    return i;
}

// The source coordinate nearest to the centre of destination step i.
int nearestSource(int i, int dstExtent, int srcOrigin, int srcExtent)
{
    const int j = int(std::floor((i + 0.5) * std::abs(srcExtent) / std::abs(dstExtent)));
    return srcExtent > 0 ? srcOrigin + j : srcOrigin - j;
}

// What a stretching copy leaves at target pixel (x, y): a source pixel, or nothing.
std::optional<Rgb> expectedPixel(int x, int y, const Rect& dst, const Bitmap24& source,
                                 const Rect& src, const Region* clip)
{
    if (src.width() == 0 || src.height() == 0 || (clip && !clip->contains(x, y)))
        return std::nullopt;
    const auto i = walkIndex(x, dst.left, dst.width());
    const auto j = walkIndex(y, dst.top, dst.height());
    if (!i || !j)
        return std::nullopt;
    const int sx = nearestSource(*i, dst.width(), src.left, src.width());
    const int sy = nearestSource(*j, dst.height(), src.top, src.height());
    if (!source.rect().contains(sx, sy))
        return std::nullopt;
    return source.pixel(sx, sy);
}

std::string describe(Rgb c)
{
    std::ostringstream s;
    s << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    return s.str();
}

// Runs one copy and compares every target pixel with the reference; returns the
// first difference, or an empty text.
std::string stretchMismatch(int targetW, int targetH, const Rect& dst, int sourceW, int sourceH,
                            const Rect& src, const Region* clip = nullptr)
{
    const Bitmap24 source = coordinateSource(sourceW, sourceH);
    Bitmap24 target = guardedTarget(targetW, targetH);
    StretchBlt(target, dst, source, src, clip);
    std::ostringstream out;
    out << "target " << targetW << "x" << targetH << " dst " << dst.toString() << " source "
        << sourceW << "x" << sourceH << " src " << src.toString() << ": ";
    if (!guardsIntact(target))
        return out.str() + "guard bytes overwritten";
    for (int y = 0; y < targetH; ++y)
        for (int x = 0; x < targetW; ++x) {
            const Rgb want = expectedPixel(x, y, dst, source, src, clip).value_or(kBackground);
            if (target.pixel(x, y) != want) {
                out << "pixel " << x << "," << y << " is " << describe(target.pixel(x, y))
                    << ", expected " << describe(want);
                return out.str();
            }
        }
    return {};
}

TEST(StretchBltTest, NegativeExtentPaintsBackFromTheOrigin)
{
    // Origin 5 with extent -3 paints columns 3, 4 and 5, the source's first column at 5.
    const Bitmap24 source = coordinateSource(3, 1);
    Bitmap24 target = guardedTarget(8, 1);
    StretchBlt(target, {5, 0, 2, 1}, source, {0, 0, 3, 1});
    const std::uint8_t expectedX[] = {1, 1, 1, 2, 1, 0, 1, 1}; // 1 marks the background
    for (int x = 0; x < 8; ++x) {
        const bool painted = x >= 3 && x <= 5;
        const Rgb expected = painted ? Rgb{expectedX[x], 0, kSourceTag} : kBackground;
        EXPECT_EQ(target.pixel(x, 0), expected) << x;
    }
}

TEST(StretchBltTest, EveryWidthScaleAndMirroring)
{
    for (int w = 1; w <= 64; ++w) {
        const int h = 3;
        struct Shot {
            Rect dst;
            int sourceW;
            Rect src;
        };
        const Shot shots[] = {
            {{0, 0, w, h}, w, {0, 0, w, h}},                       // plain
            {{w - 1, 0, -1, h}, w, {0, 0, w, h}},                  // mirrored
            {{0, 0, w, h}, w, {w - 1, 0, -1, h}},                  // mirrored source
            {{w - 1, h - 1, -1, -1}, w, {w - 1, h - 1, -1, -1}},   // both: plain again
            {{0, 0, w, h}, w / 3 + 1, {0, 0, w / 3 + 1, 2}},       // enlarged
            {{0, 0, w, h}, 2 * w + 1, {0, 0, 2 * w + 1, h}},       // reduced
            {{w - 1, 0, -1, h}, 3 * w, {1, 0, 3 * w - 1, h}},      // reduced, mirrored
            {{-w / 2, 0, w / 2 + w, h}, w, {0, 0, w, h}},          // clipped on both sides
            {{w / 2, 1, w / 2 - w, 2}, w, {0, 0, w, h}},           // mirrored, clipped left
            {{0, 0, w, h}, w, {-w / 3, -1, w + w / 3, h + 1}},     // source partly outside
            {{0, 0, w, h}, w, {w + w / 3, 0, -w / 3 - 1, h}},      // mirrored source outside
            {{1, 0, w - 1, h}, 5, {0, 0, 5, h}},                   // one-pixel margins
        };
        for (const Shot& s : shots)
            ASSERT_EQ(stretchMismatch(w, h, s.dst, s.sourceW, h, s.src), "");
    }
}

TEST(StretchBltTest, EveryHeightScaleAndMirroring)
{
    for (int h = 1; h <= 24; ++h) {
        const int w = 5;
        const Rect dsts[] = {{0, 0, w, h}, {0, h - 1, w, -1}, {0, -h / 2, w, h}, {0, h, w, 0}};
        const Rect srcs[] = {{0, 0, w, h}, {0, 0, w, h / 2 + 1}, {0, 2 * h, w, -2 * h},
                             {0, 0, w, 3 * h}};
        for (const Rect& dst : dsts)
            for (const Rect& src : srcs)
                ASSERT_EQ(stretchMismatch(w, h, dst, w, 3 * h, src), "");
    }
}

TEST(StretchBltTest, ZeroExtentPaintsNothing)
{
    const Rect shots[][2] = {
        {{3, 0, 3, 4}, {0, 0, 4, 4}},
        {{0, 2, 5, 2}, {0, 0, 4, 4}},
        {{0, 0, 5, 4}, {2, 0, 2, 4}},
        {{0, 0, 5, 4}, {0, 1, 4, 1}},
        {{9, 0, 20, 4}, {0, 0, 4, 4}}, // wholly outside the target
        {{0, 0, 5, 4}, {7, 0, 9, 4}},  // wholly outside the source
    };
    for (const auto& shot : shots) {
        const Bitmap24 source = coordinateSource(4, 4);
        Bitmap24 target = guardedTarget(6, 4);
        StretchBlt(target, shot[0], source, shot[1]);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(target.pixel(x, y), kBackground) << shot[0].toString();
        EXPECT_TRUE(guardsIntact(target));
    }
}

TEST(StretchBltTest, ClipRegionLimitsThePaintedPixels)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> coord(-4, 30);
        std::vector<Rect> rects;
        for (int i = 0; i < 1 + round % 5; ++i) {
            const int l = coord(rng), t = coord(rng);
            rects.push_back({l, t, l + int(rng() % 15), t + int(rng() % 9)});
        }
        Region clip = Region::fromRects(rects);
        if (round % 3 == 0)
            clip ^= Region::roundRect(0, 0, 27, 20, 20, 14);
        const int w = 1 + round % 27;
        const bool mirror = round % 2 == 1;
        const Rect dst = mirror ? Rect{w - 1, 19, -1, -1} : Rect{0, 0, w, 20};
        const int sourceW = 1 + (round * 7) % 40;
        ASSERT_EQ(stretchMismatch(w, 20, dst, sourceW, 13, {0, 0, sourceW, 13}, &clip), "")
            << clip.toString();
    }
}

// Spans of every width from 1 to 30 pixels, shifted from row to row, over copies made of
// long runs of source columns (plain, mirrored, and mirrored two columns wider or
// narrower than the source, as folded wipes draw their strip): every run and span
// length meets every start.
TEST(StretchBltTest, LongColumnRunsThroughSpansOfEveryWidth)
{
    const int w = 120, h = 30;
    std::vector<Rect> rects;
    for (int y = 0; y < h; ++y)
        for (int x = y % 7, width = 1 + y; x < w; x += width + 1 + y % 3, width = width % 30 + 1)
            rects.push_back({x, y, x + width, y + 1});
    const Region clip = Region::fromRects(rects);
    struct Shot {
        Rect dst;
        int sourceW;
        Rect src;
    };
    const Shot shots[] = {
        {{0, 0, w, h}, w, {0, 0, w, h}},                  // plain
        {{w - 1, 0, -1, h}, w, {0, 0, w, h}},             // mirrored
        {{w - 1, 0, -1, h}, w, {2, 0, w - 2, h}},         // mirrored, two columns wider
        {{w - 3, 0, 1, h}, w, {0, 0, w, h}},              // mirrored, two columns narrower
        {{w - 1, h - 1, -1, -1}, w + 7, {3, 0, w + 7, h}}, // mirrored both ways, source shifted
        {{50, 0, 10, h}, w, {10, 0, 50, h}},              // a mirrored strip in the middle
    };
    for (const Shot& s : shots) {
        ASSERT_EQ(stretchMismatch(w, h, s.dst, s.sourceW, h, s.src), "");
        ASSERT_EQ(stretchMismatch(w, h, s.dst, s.sourceW, h, s.src, &clip), "");
    }
}

TEST(StretchBltTest, CopyWithinOneBitmapReadsTheOriginalPixels)
{
    const Rect shots[][2] = {
        {{2, 1, 12, 7}, {0, 0, 10, 6}},   // overlapping shift down-right
        {{0, 0, 10, 6}, {2, 1, 12, 7}},   // and up-left
        {{11, 0, 1, 8}, {0, 0, 10, 8}},   // mirrored onto itself
        {{0, 0, 12, 8}, {3, 2, 9, 6}},    // enlarged over its own source
    };
    for (const auto& shot : shots) {
        Bitmap24 bitmap = coordinateSource(12, 8);
        const Bitmap24 original = bitmap.clone();
        Bitmap24 expected = bitmap.clone();
        StretchBlt(expected, shot[0], original, shot[1]);
        StretchBlt(bitmap, shot[0], bitmap, shot[1]);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(bitmap.pixel(x, y), expected.pixel(x, y)) << shot[0].toString();
    }
}

TEST(CopyThroughRegionTest, CopiesExactlyTheRegionsPixels)
{
    const Region clip = Region::roundRect(-5, 2, 40, 30, 19, 11) ^ Region::rect(8, -3, 12, 50);
    for (int w = 1; w <= 40; ++w) {
        const Bitmap24 source = coordinateSource(w, 20);
        Bitmap24 target = guardedTarget(w, 20);
        CopyThroughRegion(target, source, clip);
        ASSERT_TRUE(guardsIntact(target)) << w;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(target.pixel(x, y), clip.contains(x, y) ? source.pixel(x, y) : kBackground)
                    << w << ": " << x << "," << y;
    }
}

std::uint32_t xrgbOf(Rgb c) { return c.toXrgb(); }

// DrawBitmapScaled into a bigger buffer: pixels outside the limit act as guards.
TEST(DrawBitmapTest, ScaledIntoXrgbWithinTheLimit)
{
    const std::uint32_t kBack = 0x00123456;
    for (int w = 1; w <= 64; ++w) {
        const Bitmap24 source = coordinateSource(w / 2 + 3, 7);
        const Rect limit{2, 1, 2 + w, 9};
        const Rect dsts[] = {{2, 1, 2 + w, 9}, {-3, 0, w + 7, 12}, {2 + w - 1, 1, 1, 9},
                             {4, 3, 5, 4}, {2 + w / 2, 2, 2 + w / 2 + 3, 5}};
        for (const Rect& dst : dsts) {
            BitmapXrgb target(w + 4, 11, Rgb::fromColorRef(0x563412));
            DrawBitmapScaled(target, dst, source, limit);
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x) {
                    std::uint32_t want = kBack;
                    if (limit.contains(x, y))
                        if (const auto p = expectedPixel(x, y, dst, source, source.rect(), nullptr))
                            want = xrgbOf(*p);
                    ASSERT_EQ(target.row(y)[x], want)
                        << "width " << w << " dst " << dst.toString() << " at " << x << "," << y;
                }
        }
    }
}

// At natural size every row is consecutive source pixels, copied four at a time where
// the row is long enough: any width, any start within the row, any limit.
TEST(DrawBitmapTest, AtNaturalSizeWithinTheLimitAtEveryWidth)
{
    for (int w = 1; w <= 64; ++w) {
        const Bitmap24 source = coordinateSource(w, 5);
        for (const auto& [x, limit] : {std::pair{0, Rect{0, 0, w, 5}}, {3, Rect{4, 1, w + 2, 4}}, {-5, Rect{0, 0, w, 5}}}) {
            BitmapXrgb target(w + 3, 5, Rgb::fromColorRef(0x563412));
            DrawBitmap(target, x, 0, source, limit);
            for (int ty = 0; ty < 5; ++ty)
                for (int tx = 0; tx < w + 3; ++tx) {
                    const bool drawn = limit.contains(tx, ty) && tx - x >= 0 && tx - x < w;
                    ASSERT_EQ(target.row(ty)[tx], drawn ? xrgbOf(source.pixel(tx - x, ty)) : 0x00123456u)
                        << "width " << w << " at " << x << ": " << tx << "," << ty;
                }
        }
    }
}

TEST(DrawBitmapTest, AtAPointAtNaturalSize)
{
    const Bitmap24 source = coordinateSource(5, 4);
    BitmapXrgb target(8, 6, Rgb::fromColorRef(0x563412));
    DrawBitmap(target, 4, -1, source, {0, 0, 7, 6});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool drawn = x >= 4 && x < 7 && y < 3;
            EXPECT_EQ(target.row(y)[x], drawn ? xrgbOf(source.pixel(x - 4, y + 1)) : 0x00123456u)
                << x << "," << y;
        }
}

} // namespace
} // namespace vistrel
