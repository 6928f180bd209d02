/*
 * Draws a photo-like picture from sine waves whose period differs per colour channel, shifted by
 * 31 pixels per seed step, plus seeded grain.
 */
#include "bench/common/CameraPhoto.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vistrel {

Bitmap24 cameraPhoto(int width, int height, std::uint32_t seed)
{
    Bitmap24 picture(width, height);
    std::mt19937 random(seed);
    const double shift = 31.0 * (seed - 1);
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                // Stays within 38 to 218, so the grain of -4 to 4 does not reach the clamp's
                // limits.
                const double v =
                    128 + 90 * std::sin((x + shift) / (40.0 + 17 * c) + y / 57.0) * std::cos((y + shift) / 93.0);
                row[3 * x + c] = std::uint8_t(std::clamp(int(v) + int(random() % 9) - 4, 0, 255));
            }
    }
    return picture;
}

} // namespace vistrel
