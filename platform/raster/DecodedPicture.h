#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/ExifOrientation.h"
#include "platform/raster/PictureFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

// What a format's decoder hands the loader: the stored pixels (transparent ones already
// laid over black), the embedded colour profile if any, and how to turn them upright.
struct DecodedPicture {
    Bitmap24 bitmap;
    std::vector<std::uint8_t> iccProfile;
    ExifOrientation orientation;
};

// Refuses, before anything is allocated, a claim of width x height pixels that the
// data cannot hold: past Bitmap24::kMaxSide on a side, or above 16 million pixels and
// more than 1024 pixels per byte of data (the bound DecodeJpeg and DecodeBmp keep), or
// more than a bitmap holds (Bitmap24::kMaxBytes, the bound of a whole JPEG).
void checkClaimedPixels(PictureFormat format, std::uint64_t width, std::uint64_t height, std::size_t dataSize);

// A row of 8-bit red, green, blue, alpha (or blue, green, red, alpha when `bgra`) laid
// over black into a 24-bit row.
void rowOverBlack(const std::uint8_t* from, std::uint8_t* bgr, int width, bool bgra);

// The decoders of the formats other than JPEG and BMP. Each throws PictureError on bad
// data, naming the reason.
DecodedPicture decodePng(std::span<const std::uint8_t> data);
DecodedPicture decodeWebp(std::span<const std::uint8_t> data);
DecodedPicture decodeGif(std::span<const std::uint8_t> data);
DecodedPicture decodeTiff(std::span<const std::uint8_t> data);
DecodedPicture decodeHeif(std::span<const std::uint8_t> data);

} // namespace vistrel
