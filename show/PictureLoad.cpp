/*
 * Decodes a picture's data into the bitmap a show needs for its client area. The mode, fixed at
 * construction, decides between the whole picture, one fitted to the client, or the part a centred
 * picture would show. decode gets the pixels from decodeUncaptioned and then has captioned draw
 * the text on them. For two pictures side by side, halves gives a loader for each half and paired
 * joins their results.
 */
#include "show/PictureLoad.h"

#include "picshow/PicShowGeometry.h"
#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"
#include "platform/raster/PictureFormat.h"
#include "show/PictureCaptions.h"
#include "show/PictureFill.h"
#include "show/PicturePair.h"

namespace vistrel {

// Without a client size there is nothing to fit, so the mode is Whole whatever `stretch` says.
// captionScreenHeight_ is stored apart from clientHeight_ because halves() changes the latter.
PictureLoad::PictureLoad(bool stretch, int clientWidth, int clientHeight, Rgb matte)
    : mode_(clientWidth > 0 && clientHeight > 0 ? (stretch ? Mode::Fitted : Mode::Visible) : Mode::Whole),
      clientWidth_(clientWidth), clientHeight_(clientHeight), matte_(matte), captionScreenHeight_(clientHeight)
{
}

PictureShape PictureLoad::screenShape() const
{
    return mode_ == Mode::Whole ? PictureShape::Unknown : shapeOf(clientWidth_, clientHeight_);
}

bool PictureLoad::pairs() const
{
    // Pairs need the fitted mode and a screen whose shape has a counterpart to pair; a Whole load
    // has an unknown shape.
    return pairs_ && mode_ == Mode::Fitted && pairedShapeFor(screenShape()) != PictureShape::Unknown;
}

std::array<PictureLoad, 2> PictureLoad::halves() const
{
    const PairLayout layout = pairLayoutFor(clientWidth_, clientHeight_);
    // Copies keep the fill, the matte and the full screen's caption height, so text is the same
    // size in a half. They share one captions object, so both halves advance the same shift cycle.
    std::array<PictureLoad, 2> halves{*this, *this};
    for (int i = 0; i < 2; ++i) {
        const Rect& half = i == 0 ? layout.first : layout.second;
        halves[std::size_t(i)].clientWidth_ = half.width();
        halves[std::size_t(i)].clientHeight_ = half.height();
        // Keeps a half from being split into a pair again.
        halves[std::size_t(i)].pairs_ = false;
    }
    return halves;
}

Bitmap24 PictureLoad::paired(const Bitmap24& first, const Bitmap24& second) const
{
    // Uses the same layout call as halves(), so the two bitmaps meet the areas they were decoded
    // for.
    return composedPair(first, second, pairLayoutFor(clientWidth_, clientHeight_), matte_);
}

void PictureLoad::setFill(FillMode fill, int maxCrop)
{
    fill_ = fill;
    maxCrop_ = maxCrop;
}

void PictureLoad::setCaptions(std::shared_ptr<PictureCaptions> captions)
{
    captions_ = std::move(captions);
}

Bitmap24 PictureLoad::decode(std::span<const std::uint8_t> data, const CaptionSubject& subject) const
{
    // The data is passed on a second time because the caption reads the photo's details from it.
    return captioned(decodeUncaptioned(data), data, subject);
}

Bitmap24 PictureLoad::captioned(Bitmap24 picture, std::span<const std::uint8_t> data,
                                const CaptionSubject& subject) const
{
    // Drawn after fitting and filling, so every transition moves it with its picture.
    if (captions_ && !picture.isEmpty())
        captions_->draw(picture, picture.rect(), data, subject, captionScreenHeight_);
    return picture;
}

Bitmap24 PictureLoad::decodeUncaptioned(std::span<const std::uint8_t> data) const
{
    const Rect client{0, 0, clientWidth_, clientHeight_};
    switch (mode_) {
    case Mode::Whole: break;
    case Mode::Fitted: {
        // The component's own fit, so that its stretch meets this size exactly; a
        // filled picture is the client's size.
        FillMode fill = FillMode::Letterbox;
        // The callback learns the picture's size, settles `fill` and returns the size to decode
        // at. It captures `fill` by reference, so the call to filledPicture below sees the mode
        // that size was chosen for.
        Bitmap24 decoded = decodePictureFitted(data, [&](int width, int height) {
            fill = resolvedFill(fill_, maxCrop_, width, height, clientWidth_, clientHeight_);
            return fill == FillMode::Letterbox ? FitRect({0, 0, width, height}, client)
                                               : decodedSizeFor(fill, width, height, client);
        }, matte_);
        return filledPicture(std::move(decoded), fill, clientWidth_, clientHeight_);
    }
    case Mode::Visible:
        // What the centred picture shows of itself, in its own coordinates.
        return decodePictureCrop(data, [&](int width, int height) {
            // A 1000x800 picture centred in 600x400 is placed at -200, -200, so the part to decode
            // starts at 200, 200 and is 600x400.
            const Rect placed = CenterRect({0, 0, width, height}, client);
            return client.translated(-placed.left, -placed.top);
        }, matte_);
    }
    // Reached by Whole alone, as the other two modes return above.
    return decodePicture(data, matte_);
}

Bitmap24 PictureLoad::decodeJpeg(std::span<const std::uint8_t> data, const CaptionSubject& subject) const
{
    // Whole goes straight to the JPEG decoder. The other modes go through decode, which is not
    // tied to one format, so the format is checked before it and other data throws PictureError.
    if (mode_ == Mode::Whole)
        return captioned(DecodeJpeg(data), data, subject);
    if (pictureFormatOf(data) != PictureFormat::Jpeg)
        throw PictureError(VISTREL_TEXT("PictureError", "the data is not a JPEG picture"));
    return decode(data, subject);
}

} // namespace vistrel
