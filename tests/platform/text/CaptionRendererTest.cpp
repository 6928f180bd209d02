/*
 * Draws captions on flat grey bitmaps and judges them by pixel colour, so no reference image or
 * particular font is needed. Two colour tests pick out the letters and their shadow, boundsOf
 * turns the matching pixels into a rectangle, and that rectangle is compared with the requested
 * area, corner, height and shift. The rectangle that draw returns is held to account separately:
 * pixels outside it must still have the background colour. Limits are loose where the font decides
 * and exact where only the position differs.
 */
#include "platform/text/CaptionRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace vistrel {
namespace {

// Lies between the two thresholds below, so untouched background counts neither as text nor as
// shadow.
constexpr Rgb kGrey{128, 128, 128};

// The smallest rectangle holding every pixel for which `inside` holds.
template <typename Test>
Rect boundsOf(const Bitmap24& bitmap, Test inside)
{
    // Starts inside out, so the first match sets all four sides: a lone pixel at (5, 7) gives {5,
    // 7, 6, 8}. Without a match the box stays inverted and is returned as an empty Rect.
    Rect box{bitmap.width(), bitmap.height(), 0, 0};
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (inside(bitmap.pixel(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive, hence the + 1; width and height then count
                // pixels.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.isEmpty() ? Rect{} : box;
}

// Blended edge pixels are left out: half white over the grey is about 192, below the limit. The
// bounds therefore hug the solid part of the letters.
bool isWhiteText(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool isShadow(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }

// Every pixel outside `changed` still grey.
bool onlyChangedInside(const Bitmap24& bitmap, const Rect& changed)
{
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (!changed.contains(x, y) && !(bitmap.pixel(x, y) == kGrey))
                return false;
    return true;
}

TEST(CaptionRendererTest, DrawsWhiteTextWithAShadowInTheAskedCorner)
{
    CaptionRenderer renderer;
    const Rect area{40, 30, 600, 430}; // a fitted picture's rectangle on a 640 x 480 screen
    const int height = 24;
    // Taken from the renderer itself, so the distances checked below follow its own rule for this
    // height.
    const int margin = CaptionRenderer::marginFor(height);
    for (CaptionCorner corner : {CaptionCorner::BottomLeft, CaptionCorner::BottomRight, CaptionCorner::TopLeft,
                                 CaptionCorner::TopRight}) {
        SCOPED_TRACE(int(corner));
        // A fresh picture for each corner; a caption left from the previous one would stretch the
        // measured bounds.
        Bitmap24 picture(640, 480, kGrey);
        const Rect changed = renderer.draw(picture, "14 July 2021 · Lausanne", {area, corner, height, {}});
        const Rect text = boundsOf(picture, isWhiteText);
        const Rect shadow = boundsOf(picture, isShadow);
        // An empty rectangle would make the measurements below meaningless, so the test stops
        // here.
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(shadow.isEmpty()) << "no dark shadow under the text";
        EXPECT_TRUE(onlyChangedInside(picture, changed));
        // The intersection equals the changed rectangle only if that lies wholly within the area.
        EXPECT_EQ(IntersectRect(changed, area), changed) << "drawn outside the picture's area";

        // Letters of the line: about the asked height, several times as wide.
        EXPECT_GE(text.height(), height / 2);
        // With height 24 the letters may be 12 to 48 pixels tall and must be more than 96 wide,
        // which leaves room for different fonts.
        EXPECT_LE(text.height(), 2 * height);
        EXPECT_GT(text.width(), 4 * height);
        // The shadow falls below and to the right of the letters.
        EXPECT_GT(shadow.bottom, text.bottom);
        EXPECT_GT(shadow.right, text.right);

        const bool right = corner == CaptionCorner::BottomRight || corner == CaptionCorner::TopRight;
        const bool bottom = corner == CaptionCorner::BottomLeft || corner == CaptionCorner::BottomRight;
        // Both distances are measured inward from the sides that the corner names, so one pair of
        // limits serves all four corners.
        const int fromSide = right ? area.right - text.right : text.left - area.left;
        const int fromEnd = bottom ? area.bottom - text.bottom : text.top - area.top;
        EXPECT_GE(fromSide, margin / 2);
        EXPECT_LE(fromSide, 2 * margin);
        EXPECT_GE(fromEnd, margin / 2);
        // Looser than the sideways limit by design of the measure: letters need not fill their
        // line's height, so up to one more text height may lie between them and the edge.
        EXPECT_LE(fromEnd, margin + height);
    }
}

TEST(CaptionRendererTest, ShiftMovesTheCaptionInward)
{
    CaptionRenderer renderer;
    Bitmap24 still(640, 480, kGrey), moved(640, 480, kGrey);
    const Rect area = still.rect();
    renderer.draw(still, "Caption", {area, CaptionCorner::BottomRight, 20, {}});
    // The same text, corner and size as above, so the shift is the only difference between the two
    // pictures.
    renderer.draw(moved, "Caption", {area, CaptionCorner::BottomRight, 20, {6, 4}});
    const Rect a = boundsOf(still, isWhiteText), b = boundsOf(moved, isWhiteText);
    // At the bottom right, inward means left and up, so a shift of {6, 4} moves the text by (-6,
    // -4), exact to the pixel.
    EXPECT_EQ(b, a.translated(-6, -4));
}

TEST(CaptionRendererTest, CutsALongLineToTheAreaWithAnEllipsis)
{
    CaptionRenderer renderer;
    Bitmap24 picture(640, 480, kGrey);
    // 200 pixels wide and away from the picture's left edge, so text starting at the picture's
    // side instead of the area's would be caught.
    const Rect area{100, 0, 300, 480};
    std::string longText;
    // Makes 1000 characters, far more than 200 pixels can hold at height 20.
    for (int i = 0; i < 200; ++i)
        longText += "word ";
    const Rect changed = renderer.draw(picture, longText, {area, CaptionCorner::BottomLeft, 20, {}});
    const Rect text = boundsOf(picture, isWhiteText);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(onlyChangedInside(picture, changed));
    EXPECT_GE(text.left, area.left);
    EXPECT_LE(text.right, area.right);
    EXPECT_LE(text.height(), 40) << "one line, not a wrapped paragraph";
}

TEST(CaptionRendererTest, HostileTextDrawsOneSafeLine)
{
    CaptionRenderer renderer;
    // A megabyte of 0xFF, a byte that never occurs in valid UTF-8.
    std::string hostile(1 << 20, '\xff');
    // 7 and 32 share no factor, so i % 32 runs through all the values from 0 to 31.
    for (std::size_t i = 0; i < hostile.size(); i += 7)
        hostile[i] = char(i % 32); // control characters, NULs and line breaks among it
    Bitmap24 picture(320, 240, kGrey);
    const Rect changed = renderer.draw(picture, hostile, {picture.rect(), CaptionCorner::TopLeft, 16, {}});
    EXPECT_FALSE(changed.isEmpty()) << "the replacement characters still show";
    EXPECT_TRUE(onlyChangedInside(picture, changed));
    // Twice the asked height of 16; a line break that got through would make the text taller.
    EXPECT_LE(boundsOf(picture, isWhiteText).height(), 32);
}

TEST(CaptionRendererTest, DrawsScriptsOfEveryDirection)
{
    CaptionRenderer renderer;
    // Han, Hebrew, Arabic and accented Latin, thus both left-to-right and right-to-left lines.
    for (const char* text : {"北京的秋天", "שלום עולם", "مرحبا بالعالم", "Grüße"}) {
        Bitmap24 picture(400, 100, kGrey);
        renderer.draw(picture, text, {picture.rect(), CaptionCorner::BottomLeft, 24, {}});
        // Only the width is checked: more than the asked height, so something of a word's length
        // must have appeared.
        EXPECT_GT(boundsOf(picture, isWhiteText).width(), 24) << text;
    }
}

TEST(CaptionRendererTest, NothingToDrawLeavesThePictureAlone)
{
    CaptionRenderer renderer;
    Bitmap24 picture(200, 100, kGrey);
    // A control character and a line break leave no text once cleaned, so there is nothing to
    // draw.
    EXPECT_TRUE(renderer.draw(picture, "\x01\n", {picture.rect(), CaptionCorner::BottomLeft, 16, {}}).isEmpty());
    EXPECT_TRUE(renderer.draw(picture, "Text", {{0, 0, 10, 10}, CaptionCorner::BottomLeft, 16, {}}).isEmpty())
        << "an area too small for a line";
    // An empty rectangle contains no pixel, so the whole picture must still be grey after both
    // calls.
    EXPECT_TRUE(onlyChangedInside(picture, {}));
}

} // namespace
} // namespace vistrel
