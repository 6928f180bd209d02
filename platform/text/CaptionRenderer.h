#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

#include <memory>
#include <string_view>

namespace vistrel {

enum class CaptionCorner { BottomLeft, BottomRight, TopLeft, TopRight };

// Where a caption goes on a bitmap: into a corner of `area`, kept a margin of about
// half a line from its sides, and moved `shift` pixels further in (against burn-in).
struct CaptionPlace {
    Rect area;
    CaptionCorner corner = CaptionCorner::BottomLeft;
    int textHeight = 16; // pixels
    Point shift;
};

// Draws one line of caption text, white with a soft dark shadow under it that reads on
// any picture, in the system's sans font (Pango with its FreeType backend: shaping,
// right-to-left text and font fallback come from there). A text too wide for the area
// is cut with an ellipsis. Pango is set up on the first caption, so a show without
// captions pays nothing. One renderer serves one thread at a time.
class CaptionRenderer {
public:
    CaptionRenderer();
    ~CaptionRenderer();
    CaptionRenderer(const CaptionRenderer&) = delete;
    CaptionRenderer& operator=(const CaptionRenderer&) = delete;

    // Draws `text` (made safe with sanitizedCaption first) at `place` onto `target`;
    // returns the part of `target` it may have changed, empty when there was nothing to
    // draw or no room.
    Rect draw(Bitmap24& target, std::string_view text, const CaptionPlace& place);

    // The margin between a caption and the sides of its area, for a text height.
    static int marginFor(int textHeight) { return std::max(2, textHeight / 2); }

private:
    struct Pango;
    std::unique_ptr<Pango> pango_;
};

} // namespace vistrel
