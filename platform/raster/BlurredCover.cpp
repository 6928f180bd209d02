#include "platform/raster/BlurredCover.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vistrel {

namespace {

// The backdrop is made this many times smaller than the target on each side.
constexpr int kShrink = 16;
constexpr int kBlurRadius = 2;
constexpr int kBlurPasses = 3;
// Of 256: how bright the backdrop stays, so the picture stands out from it.
constexpr int kBrightness = 176;

// A small 24-bit image as plain samples, blue green red per pixel.
struct Small {
    int width;
    int height;
    std::vector<std::uint8_t> samples;

    Small(int w, int h) : width(w), height(h), samples(std::size_t(3) * w * h) {}
    std::uint8_t* row(int y) { return samples.data() + std::size_t(3) * width * y; }
};

// `part` of `picture` averaged down to small's size: each small pixel the mean of a
// grid of at most kSamples x kSamples pixels spread over the block it stands for. The
// blur that follows hides what the grid leaves out, and the source is barely read.
constexpr int kSamples = 4;

// The source positions of `count` blocks over [first, first + length): for block i, up to
// kSamples positions spread evenly over it.
std::vector<std::vector<int>> samplePositions(int first, int length, int count)
{
    std::vector<std::vector<int>> blocks(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int start = first + int(std::int64_t(length) * i / count);
        const int end = std::max(start + 1, first + int(std::int64_t(length) * (i + 1) / count));
        const int taken = std::min(kSamples, end - start);
        for (int k = 0; k < taken; ++k)
            blocks[std::size_t(i)].push_back(start + (2 * k + 1) * (end - start) / (2 * taken));
    }
    return blocks;
}

void averageDown(const Bitmap24& picture, const Rect& part, Small& small)
{
    const auto columns = samplePositions(part.left, part.width(), small.width);
    const auto rows = samplePositions(part.top, part.height(), small.height);
    for (int j = 0; j < small.height; ++j) {
        std::uint8_t* out = small.row(j);
        for (int i = 0; i < small.width; ++i) {
            std::uint32_t sum[3] = {0, 0, 0};
            for (int y : rows[std::size_t(j)]) {
                const std::uint8_t* source = picture.row(y);
                for (int x : columns[std::size_t(i)])
                    for (int c = 0; c < 3; ++c)
                        sum[c] += source[3 * x + c];
            }
            const std::uint32_t count = std::uint32_t(rows[std::size_t(j)].size() * columns[std::size_t(i)].size());
            for (int c = 0; c < 3; ++c)
                out[3 * i + c] = std::uint8_t(sum[c] / count);
        }
    }
}

// A box blur along rows (step 3) or columns (step 3 * width), the edges repeated.
void boxBlur(Small& small, bool alongRows)
{
    const int lines = alongRows ? small.height : small.width;
    const int length = alongRows ? small.width : small.height;
    const std::size_t step = alongRows ? 3 : std::size_t(3) * small.width;
    std::vector<std::uint8_t> line(std::size_t(3) * length);
    for (int l = 0; l < lines; ++l) {
        std::uint8_t* first = alongRows ? small.row(l) : small.samples.data() + std::size_t(3) * l;
        for (int i = 0; i < length; ++i)
            std::copy_n(first + step * i, 3, &line[std::size_t(3) * i]);
        for (int c = 0; c < 3; ++c) {
            auto at = [&](int i) { return int(line[std::size_t(3) * std::clamp(i, 0, length - 1) + c]); };
            int sum = 0;
            for (int i = -kBlurRadius; i <= kBlurRadius; ++i)
                sum += at(i);
            for (int i = 0; i < length; ++i) {
                first[step * i + c] = std::uint8_t(sum / (2 * kBlurRadius + 1));
                sum += at(i + kBlurRadius + 1) - at(i - kBlurRadius);
            }
        }
    }
}

// Where a target coordinate falls between two small samples: the first and the weight
// (of 256) of the second.
struct Tap {
    int index;
    int weight;
};

std::vector<Tap> taps(int smallSize, int size)
{
    std::vector<Tap> out(static_cast<std::size_t>(size));
    for (int t = 0; t < size; ++t) {
        // Centres line up: target pixel t sits at (t + 0.5) * small / size - 0.5.
        const std::int64_t at = ((2 * std::int64_t(t) + 1) * smallSize * 256) / (2 * std::int64_t(size)) - 128;
        const std::int64_t clamped = std::clamp<std::int64_t>(at, 0, std::int64_t(smallSize - 1) * 256);
        const int index = std::min(int(clamped >> 8), smallSize - 2 < 0 ? 0 : smallSize - 2);
        out[std::size_t(t)] = {index, int(clamped - std::int64_t(index) * 256)};
    }
    return out;
}

// The small image's rows stretched smoothly to the target's width and darkened: the
// horizontal half of the bilinear stretch, done once per small row rather than once per
// target row. Columns inside `skip` are left out (no target row needs them).
std::vector<std::uint8_t> widenedRows(Small& small, const std::vector<Tap>& columns, int skipLeft, int skipRight)
{
    const std::size_t width = columns.size();
    std::vector<std::uint8_t> wide(std::size_t(3) * width * std::size_t(small.height));
    for (int j = 0; j < small.height; ++j) {
        const std::uint8_t* row = small.row(j);
        std::uint8_t* out = wide.data() + std::size_t(3) * width * std::size_t(j);
        for (std::size_t x = 0; x < width; ++x) {
            if (int(x) == skipLeft)
                x = std::size_t(std::max(skipLeft, skipRight));
            if (x >= width)
                break;
            const Tap tap = columns[x];
            const std::uint8_t* a = row + 3 * tap.index;
            const std::uint8_t* b = a + (small.width > 1 ? 3 : 0);
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = std::uint8_t(((a[c] * (256 - tap.weight) + b[c] * tap.weight) >> 8) * kBrightness >> 8);
        }
    }
    return wide;
}

// The vertical half: `count` samples between two widened rows.
void blendRows(const std::uint8_t* __restrict upper, const std::uint8_t* __restrict lower, int weight,
               std::uint8_t* __restrict out, std::size_t count)
{
    // Sixteen samples at a time in 16 bits (255 x 256 fits): these rows are most of the
    // backdrop's cost, and the compiler leaves the plain loop one sample at a time.
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Words = std::uint16_t __attribute__((vector_size(32)));
    const auto keep = std::uint16_t(256 - weight), take = std::uint16_t(weight);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Bytes a, b;
        std::memcpy(&a, upper + i, 16);
        std::memcpy(&b, lower + i, 16);
        const Words mixed = (__builtin_convertvector(a, Words) * keep + __builtin_convertvector(b, Words) * take) >> 8;
        const Bytes result = __builtin_convertvector(mixed, Bytes);
        std::memcpy(out + i, &result, 16);
    }
    for (; i < count; ++i)
        out[i] = std::uint8_t(std::uint16_t(upper[i] * keep + lower[i] * take) >> 8);
}

} // namespace

Rect coverPart(int pictureWidth, int pictureHeight, int width, int height)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0)
        return {};
    // Compare pictureWidth / pictureHeight with width / height without division.
    if (std::int64_t(pictureWidth) * height > std::int64_t(width) * pictureHeight) {
        const int w = std::max(1, int(std::int64_t(pictureHeight) * width / height));
        const int left = (pictureWidth - w) / 2;
        return {left, 0, left + w, pictureHeight};
    }
    const int h = std::max(1, int(std::int64_t(pictureWidth) * height / width));
    const int top = (pictureHeight - h) / 2;
    return {0, top, pictureWidth, top + h};
}

void drawBlurredCover(Bitmap24& target, const Bitmap24& picture, const Rect& keep)
{
    if (target.isEmpty() || picture.isEmpty())
        return;
    const Rect part = coverPart(picture.width(), picture.height(), target.width(), target.height());
    Small small(std::clamp(target.width() / kShrink, 1, part.width()), std::clamp(target.height() / kShrink, 1, part.height()));
    averageDown(picture, part, small);
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        boxBlur(small, true);
        boxBlur(small, false);
    }

    const std::vector<Tap> columns = taps(small.width, target.width());
    const std::vector<Tap> rows = taps(small.height, target.height());
    const Rect kept = IntersectRect(keep, target.rect());
    // A kept part as tall as the target leaves its columns unpainted in every row.
    const bool fullHeight = !kept.isEmpty() && kept.top == 0 && kept.bottom == target.height();
    const std::vector<std::uint8_t> wide =
        widenedRows(small, columns, fullHeight ? kept.left : 0, fullHeight ? kept.right : 0);
    const std::size_t wideStride = std::size_t(3) * std::size_t(target.width());
    for (int y = 0; y < target.height(); ++y) {
        const Tap tap = rows[std::size_t(y)];
        const std::uint8_t* upper = wide.data() + wideStride * std::size_t(tap.index);
        const std::uint8_t* lower = wide.data() + wideStride * std::size_t(std::min(tap.index + 1, small.height - 1));
        std::uint8_t* out = target.row(y);
        if (y >= kept.top && y < kept.bottom && !kept.isEmpty()) {
            blendRows(upper, lower, tap.weight, out, std::size_t(3) * std::size_t(kept.left));
            const std::size_t right = std::size_t(3) * std::size_t(kept.right);
            blendRows(upper + right, lower + right, tap.weight, out + right, wideStride - right);
        } else {
            blendRows(upper, lower, tap.weight, out, wideStride);
        }
    }
}

} // namespace vistrel
