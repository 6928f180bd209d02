#pragma once

// A format's decoder on arbitrary bytes, with the profile conversion and the turn the
// loader applies after it: it must return a picture within the limits or throw
// PictureError.
#include "platform/raster/ColorProfile.h"
#include "platform/raster/DecodedPicture.h"
#include "platform/raster/Picture.h"

template <typename Decoder>
int fuzzDecoder(Decoder decode, const std::uint8_t* data, std::size_t size)
{
    try {
        vistrel::DecodedPicture picture = decode({data, size});
        const vistrel::Bitmap24& bitmap = picture.bitmap;
        if (bitmap.isEmpty() || bitmap.width() > vistrel::Bitmap24::kMaxSide
            || bitmap.height() > vistrel::Bitmap24::kMaxSide)
            __builtin_trap();
        vistrel::convertToSrgb(picture.bitmap, picture.iccProfile);
        picture.orientation.apply(std::move(picture.bitmap));
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
