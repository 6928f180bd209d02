#include "platform/raster/BlurredCover.h"

#include <algorithm>
#include <cstdint>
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

// `part` of `picture` averaged down to small's size, each small pixel the mean of the
// source block it stands for.
void averageDown(const Bitmap24& picture, const Rect& part, Small& small)
{
    std::vector<std::uint32_t> sums(std::size_t(3) * small.width);
    std::vector<int> columnStart(std::size_t(small.width) + 1);
    for (int i = 0; i <= small.width; ++i)
        columnStart[std::size_t(i)] = part.left + int(std::int64_t(part.width()) * i / small.width);
    for (int j = 0; j < small.height; ++j) {
        const int y0 = part.top + int(std::int64_t(part.height()) * j / small.height);
        const int y1 = std::max(y0 + 1, part.top + int(std::int64_t(part.height()) * (j + 1) / small.height));
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* source = picture.row(y);
            for (int i = 0; i < small.width; ++i) {
                const int x1 = std::max(columnStart[std::size_t(i)] + 1, columnStart[std::size_t(i) + 1]);
                std::uint32_t* sum = &sums[std::size_t(3) * i];
                for (const std::uint8_t* p = source + 3 * columnStart[std::size_t(i)]; p < source + 3 * x1; p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
        }
        std::uint8_t* out = small.row(j);
        for (int i = 0; i < small.width; ++i) {
            const int x1 = std::max(columnStart[std::size_t(i)] + 1, columnStart[std::size_t(i) + 1]);
            const std::uint32_t count = std::uint32_t((x1 - columnStart[std::size_t(i)]) * (y1 - y0));
            for (int c = 0; c < 3; ++c)
                out[3 * i + c] = std::uint8_t(sums[std::size_t(3) * i + c] / count);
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

// The small image stretched smoothly (bilinear) over the columns [left, right) of row y.
void stretchRow(const std::uint8_t* upper, const std::uint8_t* lower, int yWeight, const std::vector<Tap>& columns,
                std::uint8_t* out, int left, int right, std::vector<int>& blended)
{
    const std::size_t samples = blended.size();
    for (std::size_t s = 0; s < samples; ++s)
        blended[s] = upper[s] * (256 - yWeight) + lower[s] * yWeight;
    for (int x = left; x < right; ++x) {
        const Tap tap = columns[std::size_t(x)];
        const int* a = &blended[std::size_t(3) * tap.index];
        const int* b = a + (samples > 3 ? 3 : 0);
        for (int c = 0; c < 3; ++c)
            out[3 * x + c] = std::uint8_t(((a[c] * (256 - tap.weight) + b[c] * tap.weight) >> 16) * kBrightness >> 8);
    }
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
    std::vector<int> blended(std::size_t(3) * small.width);
    for (int y = 0; y < target.height(); ++y) {
        const Tap tap = rows[std::size_t(y)];
        const std::uint8_t* upper = small.row(tap.index);
        const std::uint8_t* lower = small.row(std::min(tap.index + 1, small.height - 1));
        std::uint8_t* out = target.row(y);
        if (y >= kept.top && y < kept.bottom && !kept.isEmpty()) {
            stretchRow(upper, lower, tap.weight, columns, out, 0, kept.left, blended);
            stretchRow(upper, lower, tap.weight, columns, out, kept.right, target.width(), blended);
        } else {
            stretchRow(upper, lower, tap.weight, columns, out, 0, target.width(), blended);
        }
    }
}

} // namespace vistrel
