/*
 * Draws captions onto pictures, sized to the screen and shifted a little from one to the next.
 * draw reads the photo's details if a field needs them, has captionText make the text, then takes
 * the shift for the running count and hands both to the renderer. The lock guards that count and
 * the renderer.
 */
#include "show/PictureCaptions.h"

#include <algorithm>

namespace vistrel {

namespace {

CaptionCorner cornerOf(CaptionPosition position)
{
    switch (position) {
    case CaptionPosition::BottomLeft: return CaptionCorner::BottomLeft;
    case CaptionPosition::BottomRight: return CaptionCorner::BottomRight;
    case CaptionPosition::TopLeft: return CaptionCorner::TopLeft;
    case CaptionPosition::TopRight: return CaptionCorner::TopRight;
    }
    return CaptionCorner::BottomLeft;
}

// A small loop inside the corner, in steps of a few pixels.
constexpr Point kCycle[PictureCaptions::kShiftCycle] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {3, 0}, {2, 3}, {1, 2}, {0, 1}};

} // namespace

PictureCaptions::PictureCaptions(std::vector<CaptionField> fields, CaptionPosition position)
    : fields_(std::move(fields)), corner_(cornerOf(position))
{
}

int PictureCaptions::textHeightFor(int screenHeight)
{
    // Rounded to the nearest pixel, at least 10: a height of 1080 gives 27500 / 1000 = 27.
    return std::max(10, (screenHeight * 25 + 500) / 1000);
}

Point PictureCaptions::shiftFor(int count, int textHeight)
{
    // The loop grows with the text: at height 27 the step is 3, so count 5 moves the caption by
    // {6, 9}.
    const int step = std::max(1, textHeight / 8);
    const Point at = kCycle[count % kShiftCycle];
    return {at.x * step, at.y * step};
}

void PictureCaptions::draw(Bitmap24& picture, const Rect& area, std::span<const std::uint8_t> data,
                           const CaptionSubject& subject, int screenHeight)
{
    // Done before the lock is taken, so parsing one photo does not hold up another caller.
    const PhotoDetails details = needsPhotoDetails(fields_) ? readPhotoDetails(data) : PhotoDetails{};
    const std::string text = captionText(fields_, details, subject);
    const int height = textHeightFor(screenHeight > 0 ? screenHeight : picture.height());
    const std::lock_guard hold(lock_);
    const Point shift = shiftFor(drawn_++, height);
    if (!text.empty())
        renderer_.draw(picture, text, {area, corner_, height, shift});
}

} // namespace vistrel
