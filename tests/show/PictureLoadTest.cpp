/*
 * Holds what PictureLoad decodes for a client against what TPicShow draws there. A fitted picture
 * must come out in exactly the size the component gives the whole one, so that it is copied and
 * not scaled again. At natural size, the visible part must paint the same frame as the whole
 * picture. ShownFrame stands for the component's side and paints into a buffer the tests can read;
 * both comparisons run over upright JPEGs, turned JPEGs and BMPs.
 */
#include "show/PictureLoad.h"

#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"
#include "platform/raster/Resampler.h"
#include "tests/picshow/EngineTestHost.h"
#include "tests/platform/raster/ExifTestData.h"
#include "tests/platform/raster/JpegTestEncoder.h"
#include "tests/platform/raster/PictureChecks.h"
#include "tests/platform/raster/PrintTo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vistrel {
namespace {

constexpr Rgb kBackground{0, 0, 0};

// A smooth photo-like picture: colours change gently, as they do in photos.
Bitmap24 photo(int width, int height)
{
    // The gradients stay within a byte: red and green end below 240 and blue below 140, since x *
    // 200 / width is less than 200.
    Bitmap24 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, {std::uint8_t(40 + x * 200 / width), std::uint8_t(40 + y * 200 / height),
                              std::uint8_t(40 + (x + y) * 100 / (width + height))});
    return b;
}

// nameOf uses these values as indices, so its list of names must keep the same order.
enum class Kind { Jpeg, JpegTurned, Bmp };

// The picture file of `kind` whose upright picture is width x height; a turned JPEG
// stores it on its side with EXIF orientation 6.
std::vector<std::uint8_t> pictureFile(Kind kind, int width, int height)
{
    // For an upright 301x203, the turned JPEG is encoded as 203x301, and the orientation swaps the
    // sides back on decoding.
    switch (kind) {
    case Kind::Jpeg: return test::EncodeTestJpeg(photo(width, height), test::JpegKind::Colour);
    case Kind::JpegTurned:
        return test::withExifOrientation(test::EncodeTestJpeg(photo(height, width), test::JpegKind::Colour), 6);
    case Kind::Bmp: break;
    }
    return EncodeBmp(photo(width, height));
}

std::string nameOf(Kind kind, int width, int height, int clientWidth, int clientHeight)
{
    const char* kinds[] = {"JPEG ", "EXIF-6 JPEG ", "BMP "};
    return kinds[int(kind)] + std::to_string(width) + "x" + std::to_string(height) + " in "
         + std::to_string(clientWidth) + "x" + std::to_string(clientHeight);
}

// The show's component on a client of its own, showing pictures at once (style 0).
class ShownFrame {
public:
    ShownFrame(bool stretch, int clientWidth, int clientHeight)
    {
        // The host is given its component before the settings below, so it is in place if one of
        // them calls back.
        host_.show = &show_;
        // The client must keep the size given here, and of() paints right after Execute, so the
        // picture has to be complete by then: no automatic size, no thread, no transition.
        show_.SetAutoSize(false);
        show_.SetThreaded(false);
        show_.SetCenter(true);
        show_.SetStretch(stretch);
        show_.SetStretchFine(true);
        show_.SetColor(kBackground);
        show_.SetStyle(0);
        show_.SetBounds(0, 0, clientWidth, clientHeight);
    }

    // The client as it shows `bitmap`.
    const BitmapXrgb& of(Bitmap24 bitmap)
    {
        Picture picture;
        picture.setBitmap(std::move(bitmap));
        show_.SetPicture(&picture);
        show_.Execute();
        // The whole client is passed as the area to paint, so nothing from an earlier picture is
        // left in the buffer.
        const Rect all = show_.ClientRect();
        show_.WMPaint({&all, 1});
        // A reference to the component's buffer, not a copy: the next call on the same ShownFrame
        // paints over it.
        return show_.PaintBuffer();
    }

    // Where the component draws a picture of width x height: the pixels a plain white
    // picture of that size paints.
    Rect drawnArea(int width, int height)
    {
        // Scaling plain white gives white again, so every pixel the picture covers differs from
        // the black background, up to its edges.
        const BitmapXrgb& frame = of(Bitmap24(width, height, {255, 255, 255}));
        // Starts inside out, so the first drawn pixel sets all four sides; right and bottom end
        // one past the last one.
        Rect area{frame.width(), frame.height(), 0, 0};
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!(test::xrgbPixel(frame, x, y) == kBackground))
                    area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                            std::max(area.bottom, y + 1)};
        return area;
    }

private:
    // Must be declared before show_, which is built on it, and is destroyed after it.
    test::EngineTestHost host_;
    TPicShow show_{host_};
};

// The pixels of `frame` inside `area` as a bitmap.
Bitmap24 partOf(const BitmapXrgb& frame, const Rect& area)
{
    // The area must lie within the frame, as no bounds are checked here.
    Bitmap24 part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            part.setPixel(x, y, test::xrgbPixel(frame, area.left + x, area.top + y));
    return part;
}

bool sameFrame(const BitmapXrgb& a, const BitmapXrgb& b)
{
    // Different sizes count as different frames, and the check keeps the loops inside both
    // buffers.
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.row(y)[x] != b.row(y)[x])
                return false;
    return true;
}

struct Case {
    int width, height, clientWidth, clientHeight;
};

TEST(PictureLoadTest, FittedPictureIsWhereTheComponentDrawsTheWholeOneAndIsCopiedPixelForPixel)
{
    // 301x203 in 160x120 is bound by the width and gets a height of 203 * 160 / 301 = 107.9, so
    // loader and component must round alike. For 6000x1 in 1920x1080 the height would be 0.32.
    const Case cases[] = {{301, 203, 160, 120}, {203, 301, 160, 120}, {1621, 1081, 683, 384},
                          {97, 1003, 17, 9},    {640, 480, 321, 257},   {1001, 333, 959, 539},
                          // A fitted side that rounds to nothing keeps one pixel.
                          {6000, 1, 1920, 1080},  {1, 6000, 1920, 1080}};
    for (const Kind kind : {Kind::Jpeg, Kind::JpegTurned, Kind::Bmp})
        for (const Case& c : cases) {
            const std::string name = nameOf(kind, c.width, c.height, c.clientWidth, c.clientHeight);
            const std::vector<std::uint8_t> file = pictureFile(kind, c.width, c.height);
            const Bitmap24 fitted = PictureLoad(true, c.clientWidth, c.clientHeight).decode(file);
            ShownFrame shown(true, c.clientWidth, c.clientHeight);
            // Measured with the size of the whole picture, not of the fitted one; otherwise the
            // comparison would only confirm the loader's own result.
            const Rect area = shown.drawnArea(c.width, c.height);
            ASSERT_EQ(fitted.width(), area.width()) << name;
            ASSERT_EQ(fitted.height(), area.height()) << name;

            // of() takes its bitmap over, so a clone is shown and the fitted one stays for the
            // comparison. Were it one pixel off, the component would stretch it and the pixels
            // would change.
            const Bitmap24 onScreen = partOf(shown.of(fitted.clone()), area);
            EXPECT_TRUE(test::sameBitmap(onScreen, fitted)) << name << ": stretched instead of copied";
            const Bitmap24 direct = resampled(decodePicture(file), area.width(), area.height());
            // A BMP must equal the full decode followed by resampling in every pixel. A JPEG only
            // has to stay close to that, with a mean difference below 3.
            if (kind == Kind::Bmp)
                EXPECT_TRUE(test::sameBitmap(onScreen, direct)) << name;
            else
                EXPECT_LT(test::meanDifference(onScreen, direct), 3.0) << name;
        }
}

TEST(PictureLoadTest, VisiblePartShowsWhatTheWholePictureShowsCentred)
{
    // 161x121 in 160x120 overhangs by one pixel each way, which cannot be split evenly: loader and
    // component must cut it on the same side. Others are larger one way only, equal to the client
    // or smaller than it.
    const Case cases[] = {{301, 203, 160, 120}, {161, 121, 160, 120}, {101, 203, 160, 120},
                          {160, 120, 160, 120}, {7, 5, 160, 120},     {640, 480, 159, 119}};
    for (const Kind kind : {Kind::Jpeg, Kind::JpegTurned, Kind::Bmp})
        for (const Case& c : cases) {
            const std::string name = nameOf(kind, c.width, c.height, c.clientWidth, c.clientHeight);
            const std::vector<std::uint8_t> file = pictureFile(kind, c.width, c.height);
            const Bitmap24 visible = PictureLoad(false, c.clientWidth, c.clientHeight).decode(file);
            // Each side is cut on its own and never enlarged: 101x203 in 160x120 gives 101x120,
            // and 7x5 stays 7x5.
            EXPECT_EQ(visible.width(), std::min(c.width, c.clientWidth)) << name;
            EXPECT_EQ(visible.height(), std::min(c.height, c.clientHeight)) << name;

            // Two components are needed, because of() returns a reference to a buffer that a
            // second call would paint over.
            ShownFrame wholeShown(false, c.clientWidth, c.clientHeight);
            ShownFrame partShown(false, c.clientWidth, c.clientHeight);
            EXPECT_TRUE(sameFrame(partShown.of(visible.clone()), wholeShown.of(decodePicture(file)))) << name;
        }
}

TEST(PictureLoadTest, ArchivePicturesMustBeJpegAndWholeOnesDecodeAsStored)
{
    // A valid BMP, so the refusal is due to its format. The three loads below cover the whole
    // picture, a fitted one and natural size.
    const std::vector<std::uint8_t> bmp = pictureFile(Kind::Bmp, 30, 20);
    for (const PictureLoad& load : {PictureLoad(), PictureLoad(true, 16, 16), PictureLoad(false, 16, 16)})
        EXPECT_NE(test::pictureErrorOf([&] { load.decodeJpeg(bmp); }).find("not a JPEG"), std::string::npos);
    const std::vector<std::uint8_t> turned = pictureFile(Kind::JpegTurned, 30, 20);
    // Upright 30x20 is stored as 20x30, so a width of 20 shows that the orientation was not
    // applied.
    EXPECT_EQ(PictureLoad().decodeJpeg(turned).width(), 20) << "a whole archive picture as the viewer shows it";
    // Upright 30x20 fits 60x60 as 60x40. Left on its side it would be 40 wide, so the width alone
    // tells the two apart.
    EXPECT_EQ(PictureLoad(true, 60, 60).decodeJpeg(turned).width(), 60) << "fitted, upright";
}

} // namespace
} // namespace vistrel
