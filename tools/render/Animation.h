#pragma once

#include "platform/raster/Bitmap.h"
#include "tools/render/RenderOptions.h"

#include <cstdint>
#include <vector>

namespace vistrel {

// Frames of one size, each shown for its delay in milliseconds.
struct Animation {
    std::vector<Bitmap24> frames;
    std::vector<int> delays;
};

// Every frame a show composes of the transitions of options.styles, one after another:
// the old picture to the new in the first, back in the second, and so on, the pictures
// cropped and scaled to cells as a contact sheet's. Each frame lasts options.delay; the
// picture a transition ends on stays a second.
Animation renderAnimation(const RenderOptions& options);

// The animation as an animated WebP or GIF that loops for ever.
std::vector<std::uint8_t> encodeAnimation(const Animation& animation, ImageFormat format);

// Renders and writes options.outPath as writeFrame does.
void writeAnimation(const RenderOptions& options);

} // namespace vistrel
