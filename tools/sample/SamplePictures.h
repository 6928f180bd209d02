#pragma once

#include <cstdint>
#include <vector>

namespace vistrel {

// A picture as rows of RGB bytes, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

using DrawPicture = RgbPicture (*)(int width, int height);

// The pictures of the sample archive, drawn from formulas so the package carries no
// pictures of anyone else; the same size gives the same bytes on every build.
const std::vector<DrawPicture>& SamplePictures();

} // namespace vistrel
