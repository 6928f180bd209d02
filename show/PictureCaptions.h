#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/text/CaptionRenderer.h"
#include "settings/PhotoOptions.h"
#include "show/PictureCaption.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace vistrel {

// The captions one show draws onto its pictures as they load: the fields asked for, in
// the corner asked for, 2.5 % of the screen's height. Against burn-in on screens left on
// for hours, the n-th caption drawn is moved shiftFor(n) pixels into its corner: a fixed
// cycle, so where a caption lands is known in advance. Safe to call from the thread
// that loads pictures.
class PictureCaptions {
public:
    PictureCaptions(std::vector<CaptionField> fields, CaptionPosition position);

    // Draws onto `picture`, in `area` (the part the photo covers), the caption of the
    // photo whose file holds `data`. A caption with nothing to say is not drawn, but
    // counts in the cycle.
    void draw(Bitmap24& picture, const Rect& area, std::span<const std::uint8_t> data, const CaptionSubject& subject,
              int screenHeight);

    static int textHeightFor(int screenHeight);
    // The shift of the caption number `count` (from 0) for a text height.
    static Point shiftFor(int count, int textHeight);
    static constexpr int kShiftCycle = 8;

private:
    std::vector<CaptionField> fields_;
    CaptionCorner corner_;
    std::mutex lock_;
    CaptionRenderer renderer_;
    int drawn_ = 0;
};

} // namespace vistrel
