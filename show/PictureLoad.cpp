#include "show/PictureLoad.h"

#include "picshow/PicShowGeometry.h"
#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"
#include "platform/raster/PictureFormat.h"

namespace vistrel {

PictureLoad::PictureLoad(bool stretch, int clientWidth, int clientHeight, Rgb matte)
    : mode_(clientWidth > 0 && clientHeight > 0 ? (stretch ? Mode::Fitted : Mode::Visible) : Mode::Whole),
      clientWidth_(clientWidth), clientHeight_(clientHeight), matte_(matte)
{
}

Bitmap24 PictureLoad::decode(std::span<const std::uint8_t> data) const
{
    const Rect client{0, 0, clientWidth_, clientHeight_};
    switch (mode_) {
    case Mode::Whole: break;
    case Mode::Fitted:
        // The component's own fit, so that its stretch meets this size exactly.
        return decodePictureFitted(data, [&](int width, int height) {
            return FitRect({0, 0, width, height}, client);
        }, matte_);
    case Mode::Visible:
        // What the centred picture shows of itself, in its own coordinates.
        return decodePictureCrop(data, [&](int width, int height) {
            const Rect placed = CenterRect({0, 0, width, height}, client);
            return client.translated(-placed.left, -placed.top);
        }, matte_);
    }
    return decodePicture(data, matte_);
}

Bitmap24 PictureLoad::decodeJpeg(std::span<const std::uint8_t> data) const
{
    if (mode_ == Mode::Whole)
        return DecodeJpeg(data);
    if (pictureFormatOf(data) != PictureFormat::Jpeg)
        throw PictureError("the data is not a JPEG picture");
    return decode(data);
}

} // namespace vistrel
