/*
 * Computes six pictures purely from formulas, one colour per pixel. Each picture function passes a
 * shading lambda to Draw, which walks the pixels row by row, hands over coordinates scaled by the
 * height, and turns the returned colour into bytes. The shaders build a scene from back to front
 * with Mix and Add, so later steps cover earlier ones. Colours may leave 0..1 on the way, since
 * Draw clamps them only at the end.
 */
#include "tools/sample/SamplePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vistrel {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r = 0, g = 0, b = 0;
};

// Clamping `t` lets callers pass a ratio that runs past its gradient; the end colour then simply
// continues.
Colour Mix(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Add(Colour a, Colour b, double amount)
{
    return {a.r + b.r * amount, a.g + b.g * amount, a.b + b.b * amount};
}

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A repeatable value in [0, 1) for a cell of the picture (the stars).
double CellNoise(int x, int y)
{
    // Unsigned arithmetic wraps on overflow, so the hash is well defined and repeats exactly for
    // the same cell.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h ^ (h >> 16)) / 4294967296.0;
}

// Colour from hue (0..1), full saturation and value.
Colour Hue(double h)
{
    // Dropping the whole part wraps any hue, negative ones included: -0.25 becomes 0.75, then 4.5,
    // so case 4 with f = 0.5 gives {0.5, 0, 1}.
    h = (h - std::floor(h)) * 6;
    const double f = h - std::floor(h);
    switch (int(h)) {
    case 0: return {1, f, 0};
    case 1: return {1 - f, 1, 0};
    case 2: return {0, 1, f};
    case 3: return {0, 1 - f, 1};
    case 4: return {f, 0, 1};
    default: return {1, 0, 1 - f};
    }
}

// Draws by calling `shade(u, v)` per pixel, u across 0..aspect, v down 0..1.
template <typename Shade>
RgbPicture Draw(int width, int height, Shade shade)
{
    // Both axes are divided by the height, which keeps circles round at any aspect; at 1600 by
    // 1000, u stays below 1.6. The shader also gets the raw pixel indices, which Aurora needs for
    // its stars.
    RgbPicture picture {width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    const double scale = 1.0 / height;
    auto out = picture.pixels.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour c = shade(x * scale, y * scale, x, y);
            for (double channel : {c.r, c.g, c.b})
                *out++ = std::uint8_t(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
        }
    return picture;
}

// A hill line: the height of ridge `layer` at u.
double Ridge(double u, int layer)
{
    // Higher layers sit lower in the picture and have tighter waves: the base heights are 0.58,
    // 0.68, 0.78 and 0.88.
    const double k = 1.0 + layer * 0.7;
    return 0.58 + layer * 0.1 + 0.05 * std::sin(u * 3.1 * k + layer) + 0.025 * std::sin(u * 7.3 * k + 2 * layer)
         + 0.01 * std::sin(u * 19.0 * k);
}

RgbPicture Dusk(int width, int height)
{
    const double aspect = double(width) / height;
    return Draw(width, height, [aspect](double u, double v, int, int) {
        const Colour top {0.16, 0.10, 0.32}, middle {0.78, 0.36, 0.42}, horizon {1.0, 0.72, 0.38};
        // The second gradient ends at v = 0.65, and Mix holds the horizon colour below that.
        Colour c = v < 0.4 ? Mix(top, middle, v / 0.4) : Mix(middle, horizon, (v - 0.4) / 0.25);
        const double sun = std::hypot(u - aspect * 0.68, v - 0.5);
        // Full sun colour up to radius 0.07 and none past 0.075, a soft edge five pixels wide at
        // height 1000.
        c = Mix(c, {1.0, 0.93, 0.75}, 1 - SmoothStep(0.07, 0.075, sun));
        c = Add(c, {1.0, 0.6, 0.3}, 0.35 * std::exp(-sun * 9));
        const Colour hills[] = {{0.46, 0.24, 0.38}, {0.30, 0.15, 0.30}, {0.16, 0.08, 0.18}, {0.07, 0.04, 0.09}};
        // Nearer ridges come later and overwrite those behind them, so the order of `hills`
        // matters.
        for (int layer = 0; layer < 4; ++layer)
            if (v > Ridge(u, layer))
                c = hills[layer];
        return c;
    });
}

RgbPicture Ripples(int width, int height)
{
    const double aspect = double(width) / height;
    return Draw(width, height, [aspect](double u, double v, int, int) {
        const double a = std::hypot(u - aspect * 0.35, v - 0.45), b = std::hypot(u - aspect * 0.7, v - 0.6);
        // The two cosines sum to -2..2, so `wave` stays within 0..1.
        const double wave = 0.5 + 0.25 * (std::cos(a * 70) + std::cos(b * 64));
        const double fade = std::exp(-(a + b) * 0.9);
        Colour c = Mix({0.02, 0.10, 0.20}, {0.10, 0.55, 0.65}, wave * fade + 0.15 * v);
        // The eighth power confines the glint to the crests: a wave of 0.5 contributes only about
        // 0.004 before the other factors.
        return Add(c, {0.85, 0.95, 1.0}, 0.25 * std::pow(wave, 8) * fade);
    });
}

RgbPicture Aurora(int width, int height)
{
    return Draw(width, height, [](double u, double v, int x, int y) {
        Colour c = Mix({0.01, 0.02, 0.08}, {0.05, 0.12, 0.22}, v);
        // Halving the indices makes each star a block of two by two pixels.
        const double star = CellNoise(x / 2, y / 2);
        // Only the top 0.15% of the noise range becomes stars, stretched to a brightness of 0..1:
        // 0.99925 gives 0.5.
        if (star > 0.9985)
            c = Add(c, {1, 1, 1}, (star - 0.9985) / 0.0015);
        const double centre = 0.38 + 0.09 * std::sin(u * 2.3) + 0.04 * std::sin(u * 5.9 + 1);
        const double curtain = std::exp(-std::pow((v - centre) / 0.09, 2));
        const double rays = 0.6 + 0.4 * std::sin(u * 90 + 6 * std::sin(u * 7));
        // A second, wider band centred 0.14 above the curtain, for the violet upper fringe.
        const double above = std::exp(-std::pow((v - centre + 0.14) / 0.12, 2));
        c = Add(c, {0.25, 1.0, 0.55}, curtain * rays * 0.9);
        c = Add(c, {0.55, 0.20, 0.70}, above * rays * 0.45);
        // The ground comes last, so it hides stars and light alike.
        if (v > 0.86 + 0.015 * std::sin(u * 11))
            c = {0.01, 0.015, 0.03};
        return c;
    });
}

RgbPicture Petals(int width, int height)
{
    const double aspect = double(width) / height;
    return Draw(width, height, [aspect](double u, double v, int, int) {
        const double dx = u - aspect / 2, dy = v - 0.5;
        const double radius = std::hypot(dx, dy), angle = std::atan2(dy, dx);
        // |cos(3 * angle)| peaks six times per turn, giving six petals that reach 0.32 at the tips
        // and 0.176 in the notches.
        const double petal = 0.32 * (0.55 + 0.45 * std::abs(std::cos(3 * angle)));
        const Colour ground = Mix({0.96, 0.93, 0.86}, {0.85, 0.80, 0.72}, radius);
        // atan2 makes the hue run from -0.5 to 0.5 around the centre; Hue wraps it, so no seam
        // shows where the angle jumps.
        const Colour flower = Mix({1, 1, 1}, Hue(angle / (2 * kPi) + radius * 0.6), SmoothStep(0.0, 0.18, radius));
        return Mix(flower, ground, SmoothStep(petal - 0.006, petal + 0.006, radius));
    });
}

RgbPicture Dunes(int width, int height)
{
    return Draw(width, height, [](double u, double v, int, int) {
        Colour c = Mix({0.45, 0.68, 0.90}, {0.93, 0.88, 0.80}, v / 0.5);
        for (int layer = 0; layer < 5; ++layer) {
            const double crest = 0.45 + layer * 0.11 + 0.06 * std::sin(u * (1.7 + layer * 0.4) + layer * 2.1);
            if (v > crest) {
                const double shade = 0.5 + 0.5 * std::sin(u * (4 + layer) + layer);
                // The light fades with depth below the crest: 0.25 below it, `shade` is halved.
                c = Mix({0.78 - layer * 0.06, 0.52 - layer * 0.05, 0.30 - layer * 0.03},
                        {0.96, 0.78 - layer * 0.03, 0.52 - layer * 0.03}, shade * (1 - (v - crest) * 2));
            }
        }
        return c;
    });
}

RgbPicture Plasma(int width, int height)
{
    return Draw(width, height, [](double u, double v, int, int) {
        const double t = std::sin(u * 5) + std::sin(v * 7 + u * 3) + std::sin(std::hypot(u - 0.8, v - 0.5) * 12)
                       + std::sin(u * 2 - v * 9);
        // Four sines give t in -4..4, so s lies in 0..1 and drives one and a half colour cycles.
        const double s = 0.5 + t / 8;
        return Colour {0.5 + 0.5 * std::sin(s * 2 * kPi * 1.5), 0.35 + 0.35 * std::sin(s * 2 * kPi * 1.5 + 1.3),
                       0.30 + 0.30 * std::sin(s * 2 * kPi * 1.5 + 2.6)};
    });
}

} // namespace

const std::vector<DrawPicture>& SamplePictures()
{
    // The order is part of the contract with the sample tool, which writes entry i to its argument
    // i + 1.
    static const std::vector<DrawPicture> pictures = {Dusk, Ripples, Aurora, Petals, Dunes, Plasma};
    return pictures;
}

} // namespace vistrel
