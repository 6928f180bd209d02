/*
 * Runs rectangle styles on coded pictures and compares the frames by where each pixel came from.
 * codedPicture paints every pixel with its picture and coordinates, and originAt reads that code
 * back from a finished frame. runStyleStep calls a style's entry directly at a chosen X and Y,
 * while composeAt goes through ComposeFrame with a Progress. ExpectedFrame builds the wanted frame
 * from the same coded pictures, and sameFrame lists where the two disagree.
 */
#include "tests/picshow/RectangleStyleHarness.h"

#include "picshow/ExtraPiece.h"
#include "picshow/FrameBuilder.h"
#include "picshow/StyleCatalogue.h"
#include "platform/raster/Copy.h"

#include <sstream>

namespace vistrel::testing {

namespace {
// 12 bits of x, 11 bits of y and one bit for the picture.
constexpr int kXBits = 12;
constexpr int kYBits = 11;
} // namespace

Rgb codedColor(const Origin& o)
{
    // The new picture's pixel (5, 3) becomes 0x800000 | 0x3000 | 5 = 0x803005, so r = 0x80, g =
    // 0x30, b = 0x05. x must stay below 4096 and y below 2048, or their bits spill into the next
    // field.
    const std::uint32_t v = (std::uint32_t(o.isNew) << (kXBits + kYBits)) | (o.y << kXBits) | o.x;
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

Bitmap24 codedPicture(int w, int h, bool isNew)
{
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, codedColor({isNew, x, y}));
    return b;
}

Origin originAt(const Bitmap24& frame, int x, int y)
{
    const Rgb c = frame.pixel(x, y);
    const std::uint32_t v = (std::uint32_t(c.r) << 16) | (c.g << 8) | c.b;
    return {bool(v >> (kXBits + kYBits)), int(v & ((1u << kXBits) - 1)),
            int((v >> kXBits) & ((1u << kYBits) - 1))};
}

std::string toString(const Origin& o)
{
    return std::string(o.isNew ? "new" : "old") + "(" + std::to_string(o.x) + ", "
         + std::to_string(o.y) + ")";
}

StyleFrame runStyleStep(int style, int w, int h, int x, int y, bool finalCopy)
{
    const Bitmap24 oldPic = codedPicture(w, h, false);
    const Bitmap24 newPic = codedPicture(w, h, true);
    // The screen starts as the old picture because a style's pieces are only laid over it.
    StyleFrame out{.screen = oldPic.clone(), .invalidated = {}, .dst = {}, .src = {}};
    Random random;
    const FrameInputs in{.Screen = out.screen,
                         .OldPic = oldPic,
                         .NewPic = newPic,
                         .random = random,
                         .style = style,
                         .step = 4,
                         .reverse = false,
                         .invalidateArea = [&](const Rect& r) { out.invalidated.push_back(r); },
                         .onBeforeNewFrame = {},
                         .onCustomDraw = {},
                         .onAfterNewFrame = {}};
    // The notation is made for Progress 50, then only X and Y are replaced, so its other values
    // stay those of Progress 50.
    Frame f{frameNotation(w, h, 50, 4), in};
    f.X = x;
    f.Y = y;
    // std::get throws if the style returns another kind of result, so only rectangle styles can be
    // run here.
    const RectangleResult r = std::get<RectangleResult>(styleEntry(style)(f));
    drawExtraPieces(in, r.pieces);
    if (finalCopy)
        StretchBlt(out.screen, r.Dst, newPic, r.Src);
    // Recorded even when the final copy is left out, so the last entry is the final Dst in both
    // cases.
    out.invalidated.push_back(r.Dst);
    out.dst = r.Dst;
    out.src = r.Src;
    return out;
}

ComposedFrame composeAt(int style, int w, int h, int progress)
{
    const Bitmap24 oldPic = codedPicture(w, h, false);
    const Bitmap24 newPic = codedPicture(w, h, true);
    // Not filled with the old picture here, so old pixels in the result were put there by
    // ComposeFrame.
    ComposedFrame out{.screen = Bitmap24(w, h), .invalidated = {}};
    Random random;
    const FrameInputs in{.Screen = out.screen,
                         .OldPic = oldPic,
                         .NewPic = newPic,
                         .random = random,
                         .style = style,
                         .step = 4,
                         .invalidateArea = [&](const Rect& r) { out.invalidated.push_back(r); },
                         .onBeforeNewFrame = {},
                         .onCustomDraw = {},
                         .onAfterNewFrame = {}};
    ComposeFrame(in, progress);
    return out;
}

ExpectedFrame::ExpectedFrame(int w, int h)
    : newPic_(codedPicture(w, h, true)), frame_(codedPicture(w, h, false))
{
}

ExpectedFrame& ExpectedFrame::copy(const Rect& to, const Rect& from)
{
    for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x) {
            // With `to` starting at x = 500 and `from` at 0, frame pixel 510 takes source pixel 0
            // + 510 - 500 = 10. The size comes from `to` alone; the right and bottom of `from` are
            // not read.
            const int sx = from.left + x - to.left;
            const int sy = from.top + y - to.top;
            // Pixels outside either picture are skipped, so the frame keeps what it had there.
            if (frame_.rect().contains(x, y) && newPic_.rect().contains(sx, sy))
                frame_.setPixel(x, y, newPic_.pixel(sx, sy));
        }
    return *this;
}

ExpectedFrame& ExpectedFrame::stretch(const Rect& to, const Rect& from)
{
    StretchBlt(frame_, to, newPic_, from);
    return *this;
}

::testing::AssertionResult sameFrame(const Bitmap24& actual, const Bitmap24& expected)
{
    // The loops below use one set of coordinates for both frames, so the sizes must match first.
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure() << "frame sizes differ";
    std::ostringstream report;
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const Origin a = originAt(actual, x, y);
            const Origin e = originAt(expected, x, y);
            if (a == e)
                continue;
            // All differences are counted, but only the first five in row order are printed.
            if (++differing <= 5)
                report << "\n  at (" << x << ", " << y << "): " << toString(a) << ", expected "
                       << toString(e);
        }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ" << report.str();
}

} // namespace vistrel::testing
