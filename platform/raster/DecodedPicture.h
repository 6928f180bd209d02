#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"
#include "platform/raster/ExifOrientation.h"
#include "platform/raster/PictureFormat.h"
#include "platform/files/Message.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

// What a format's decoder hands the loader: the stored colours, how opaque each pixel is,
// the embedded colour profile if any, and how to turn them upright. Transparency is laid
// over a colour only after the colours are in sRGB, where that colour is given.
struct DecodedPicture {
    Bitmap24 bitmap;
    std::vector<std::uint8_t> iccProfile;
    ExifOrientation orientation;
    // One byte a pixel, row after row, 0 transparent to 255 opaque; empty when all are
    // opaque.
    std::vector<std::uint8_t> alpha;
};

// Refuses, before anything is allocated, a claim of width x height pixels that the
// data cannot hold: past Bitmap24::kMaxSide on a side, or above 16 million pixels and
// more than 1024 pixels per byte of data (the bound DecodeJpeg and DecodeBmp keep), or
// more than a bitmap holds (Bitmap24::kMaxBytes, the bound of a whole JPEG).
void checkClaimedPixels(PictureFormat format, std::uint64_t width, std::uint64_t height, std::size_t dataSize);
// What a picture of `format` claiming more pixels than its data can hold is told.
Message TooManyPixels(const std::string& format, std::uint64_t width, std::uint64_t height, std::size_t dataSize);

// Row `y` of `picture` from 8-bit red, green, blue, alpha (or blue, green, red, alpha
// when `bgra`) with alpha not multiplied in; the alpha plane is made at the first pixel
// that is not opaque.
void storeRgbaRow(DecodedPicture& picture, int y, const std::uint8_t* from, bool bgra);
// The alpha plane of `picture`, every pixel opaque until set.
std::uint8_t* alphaPlane(DecodedPicture& picture);
// Lays the picture's transparent parts over `matte` and drops its alpha plane.
void layOver(DecodedPicture& picture, Rgb matte);

// The decoders of the formats other than JPEG and BMP. Each throws PictureError on bad
// data, naming the reason.
DecodedPicture decodePng(std::span<const std::uint8_t> data);
DecodedPicture decodeWebp(std::span<const std::uint8_t> data);
DecodedPicture decodeGif(std::span<const std::uint8_t> data);
DecodedPicture decodeTiff(std::span<const std::uint8_t> data);
DecodedPicture decodeHeif(std::span<const std::uint8_t> data);

} // namespace vistrel
