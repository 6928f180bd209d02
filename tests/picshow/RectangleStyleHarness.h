#pragma once

#include "picshow/Frame.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistrel::testing {

// Pictures whose pixels encode where they came from: which picture (old or new) and
// the pixel's own coordinates, so a frame tells at once where each pixel was taken.
Bitmap24 codedPicture(int w, int h, bool isNew);

struct Origin {
    bool isNew = false;
    int x = 0;
    int y = 0;
    friend bool operator==(const Origin&, const Origin&) = default;
};
Origin originAt(const Bitmap24& frame, int x, int y);
Rgb codedColor(const Origin& o);
std::string toString(const Origin& o);

// One style step run on coded pictures at chosen X and Y (as the frame builder does
// between Progress 1 and 99, final copy included unless `finalCopy` is false).
struct StyleFrame {
    Bitmap24 screen;
    std::vector<Rect> invalidated; // extra pieces in order, then the final Dst
    Rect dst;
    Rect src;
};
StyleFrame runStyleStep(int style, int w, int h, int x, int y, bool finalCopy = true);

// A whole frame through ComposeFrame at a Progress value.
struct ComposedFrame {
    Bitmap24 screen;
    std::vector<Rect> invalidated;
};
ComposedFrame composeAt(int style, int w, int h, int progress);

// The frame a test expects: OldPic with pieces of NewPic laid over it in order.
class ExpectedFrame {
public:
    ExpectedFrame(int w, int h);
    // NewPic's `from` at natural size with its top-left corner at `to`'s (clipped).
    ExpectedFrame& copy(const Rect& to, const Rect& from);
    ExpectedFrame& inPlace(const Rect& r) { return copy(r, r); }
    // A scaled piece; the nearest-pixel rounding is the stretching copy's own.
    ExpectedFrame& stretch(const Rect& to, const Rect& from);
    const Bitmap24& bitmap() const { return frame_; }
    const Bitmap24& newPic() const { return newPic_; }

private:
    Bitmap24 newPic_;
    Bitmap24 frame_;
};

// Compares two frames pixel for pixel and names the first differing pixels by origin.
::testing::AssertionResult sameFrame(const Bitmap24& actual, const Bitmap24& expected);

} // namespace vistrel::testing
