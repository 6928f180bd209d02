#include "platform/raster/PictureDecoder.h"

#include "platform/raster/ColorProfile.h"
#include "platform/raster/DecodedPicture.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/Picture.h"

namespace vistrel {

namespace {

DecodedPicture decodeStored(std::span<const std::uint8_t> data)
{
    switch (pictureFormatOf(data)) {
    case PictureFormat::Jpeg: {
        JpegHeader header = readJpegHeader(data);
        return {DecodeJpeg(data), std::move(header.iccProfile), header.orientation};
    }
    case PictureFormat::Bmp: return {DecodeBmp(data), {}, ExifOrientation()};
    case PictureFormat::Png: return decodePng(data);
    case PictureFormat::Webp: return decodeWebp(data);
    case PictureFormat::Gif: return decodeGif(data);
    case PictureFormat::Tiff: return decodeTiff(data);
    case PictureFormat::Heif: return decodeHeif(data);
    case PictureFormat::Unknown: break;
    }
    throw PictureError("the data is not a picture of a known kind (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC)");
}

} // namespace

Bitmap24 decodePicture(std::span<const std::uint8_t> data)
{
    DecodedPicture picture = decodeStored(data);
    convertToSrgb(picture.bitmap, picture.iccProfile);
    return picture.orientation.apply(std::move(picture.bitmap));
}

} // namespace vistrel
