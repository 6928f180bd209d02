#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Random.h"
#include "tools/render/RenderOptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vistrel {

class StyleRun;

// Called as frames are made: (frames made, frames in all).
using FrameProgress = std::function<void(std::size_t done, std::size_t total)>;

// Every frame a show composes of the transitions of options.styles, one after another:
// the old picture to the new in the first, back in the second, and so on, the pictures
// cropped and scaled to cells as a contact sheet's. Each frame lasts options.delay; the
// picture a transition ends on stays a second. The frames are made one at a time, in
// order, so that an animation of any length holds only the frame being made.
class AnimationFrames {
public:
    // Loads the pictures; throws naming a picture that cannot be read.
    explicit AnimationFrames(const RenderOptions& options);
    ~AnimationFrames();
    AnimationFrames(const AnimationFrames&) = delete;
    AnimationFrames& operator=(const AnimationFrames&) = delete;

    int width() const { return first_.width(); }
    int height() const { return first_.height(); }
    std::size_t count() const { return delays_.size(); }
    // How long each frame shows, in milliseconds.
    const std::vector<int>& delays() const { return delays_; }

    // The next frame; count() of them in all.
    Bitmap24 next();

private:
    const std::vector<int> styles_;
    const int step_;
    Picture first_;
    Picture second_;
    Random random_;            // one sequence across the transitions, as a show draws it
    std::vector<int> progress_; // of each frame of a run
    std::vector<int> delays_;
    std::size_t made_ = 0;
    std::unique_ptr<StyleRun> run_;
    std::size_t runIndex_ = 0;  // the transition run_ runs
    std::size_t runFrame_ = 0;  // its next frame
};

// Throws UsageError when the animation options ask for would not fit: cells whose
// frames take too much memory to encode, or more frames than the encoder takes.
void checkAnimationSize(const RenderOptions& options);

// The frames as an animated WebP or GIF that loops for ever, each frame made as the
// encoder reaches it and let go once encoded; `progress` (if set) is told of each.
std::vector<std::uint8_t> encodeAnimation(AnimationFrames& frames, ImageFormat format,
                                          const FrameProgress& progress = {});

} // namespace vistrel
