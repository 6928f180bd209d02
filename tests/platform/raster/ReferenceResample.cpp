/*
 * Resamples a bitmap one axis at a time and generates repeatable test pictures. axisTaps() lists
 * the weighted source pixels for each output column or row; referenceResample() applies the column
 * lists to all source rows, keeps the sums as doubles, and then applies the row lists to those.
 */
#include "tests/platform/raster/ReferenceResample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

namespace vistrel::test {

namespace {

double sinc(double x)
{
    // The limit at zero, where the quotient below would be 0/0.
    if (x == 0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x) { return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0.0; }

struct Tap {
    int index;
    double weight;
};

// taps[i]: the source pixels of output pixel i along an axis, weights summing to one.
std::vector<std::vector<Tap>> axisTaps(int sourceSize, int size)
{
    const double ratio = double(sourceSize) / size;
    const double widen = std::max(ratio, 1.0);
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        // Pixel centres lie at half units. Shrinking 8 pixels to 4 gives ratio 2, so output pixel
        // 0 is centred at source position 1.0 and its kernel reaches 6 pixels to either side.
        const double centre = (i + 0.5) * ratio;
        double total = 0;
        for (int j = int(std::floor(centre - 3 * widen)) - 1; j <= int(centre + 3 * widen) + 1; ++j) {
            const double w = lanczos3((j + 0.5 - centre) / widen);
            if (w == 0)
                continue;
            // Clamping may list the same index several times: in that example j runs from -5 to 6,
            // and the six values up to 0 all land on pixel 0.
            taps[std::size_t(i)].push_back({std::clamp(j, 0, sourceSize - 1), w});
            total += w;
        }
        // The sampled kernel doesn't sum to exactly one, and dividing by the total keeps flat
        // areas flat.
        for (Tap& t : taps[std::size_t(i)])
            t.weight /= total;
    }
    return taps;
}

} // namespace

Bitmap24 referenceResample(const Bitmap24& source, int width, int height)
{
    const auto across = axisTaps(source.width(), width);
    const auto down = axisTaps(source.height(), height);
    const int sh = source.height();
    // Horizontal pass into doubles, then the vertical one.
    std::vector<double> mid(std::size_t(width) * sh * 3);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                double v = 0;
                for (const Tap& t : across[std::size_t(x)])
                    v += t.weight * source.row(y)[3 * t.index + c];
                mid[(std::size_t(y) * width + x) * 3 + c] = v;
            }
    Bitmap24 result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                double v = 0;
                for (const Tap& t : down[std::size_t(y)])
                    v += t.weight * mid[(std::size_t(t.index) * width + x) * 3 + c];
                // Lanczos has negative lobes, so sums near hard edges can leave 0 to 255.
                result.row(y)[3 * x + c] = std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
            }
    return result;
}

Bitmap24 photoLikeBitmap(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-24, 24);
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Splits the picture into a checkerboard of three columns by two rows.
            const bool edge = (x * 3 / std::max(width, 1) + y * 2 / std::max(height, 1)) % 2 == 1;
            auto channel = [&](int base) { return std::uint8_t(std::clamp(base + noise(random), 0, 255)); };
            b.setPixel(x, y, {channel(edge ? 230 : 20 + 200 * x / width), channel(128 + 100 * y / height - 50),
                              channel((x + y) % 7 == 0 ? 255 : 60)});
        }
    return b;
}

} // namespace vistrel::test
