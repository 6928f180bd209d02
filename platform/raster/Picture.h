#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/files/Message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {

class ReadBuffer;

// Decoders and the BMP writer. Each throws PictureError with a text a user
// understands on data that is truncated, corrupt, of an unsupported kind or absurd in
// size; none reads outside the given bytes or allocates beyond what they can hold.
struct PictureError : MessageError {
    using MessageError::MessageError;
};

// Baseline, progressive, greyscale, YCbCr, RGB, CMYK and YCCK JPEG, with libjpeg's
// default decoding, into 24-bit colour. Data that ends early or is damaged is an
// error rather than a picture with made-up parts. A header claiming more than 16
// million pixels and more than 1024 pixels per byte of data is refused.
Bitmap24 DecodeJpeg(std::span<const std::uint8_t> data);
// Uncompressed BMP with 1, 4, 8, 24 or 32 bits per pixel (32 also with bit masks),
// bottom-up or top-down, with the 12-byte or a 40-byte or longer header. Palette
// indices past the palette read as black; the last row's padding may be missing.
Bitmap24 DecodeBmp(std::span<const std::uint8_t> data);
// A bottom-up 24-bit BMP file; an empty bitmap cannot be written.
std::vector<std::uint8_t> EncodeBmp(const Bitmap24& bitmap);
void SaveBmp(const Bitmap24& bitmap, const std::string& path);

// The bytes of a picture file (by its extension, any case, as Picture::loadFromFile
// takes them), read into `buffer`; a file that is not a regular file is refused
// without waiting on it. Throws PictureError naming the file.
std::span<const std::uint8_t> readPictureFile(const std::string& path, ReadBuffer& buffer);
// The error for the picture file `path` that does not load, for `reason`.
PictureError PictureFileError(const std::string& path, const Message& reason);

// A picture object: one graphic (held decoded), loaded from a file with a picture's
// extension (any case) by its content (decodePicture) or from JPEG bytes in memory,
// with a change notification. A load
// that fails throws PictureError naming the file and leaves the picture as it was.
class Picture {
public:
    Picture() = default;

    bool isEmpty() const { return !graphic_ || graphic_->isEmpty(); }
    int width() const { return graphic_ ? graphic_->width() : 0; }
    int height() const { return graphic_ ? graphic_->height() : 0; }
    // The graphic; must not be called on an empty picture.
    const Bitmap24& bitmap() const { return *graphic_; }

    // Loads a picture file (.jpg .jpeg .jpe .bmp .png .webp .gif .tif .tiff .heic
    // .heif), upright and in sRGB; a file that is not a regular file is refused
    // without waiting on it. On failure the picture stays as it was.
    void loadFromFile(const std::string& path);
    void loadJpeg(std::span<const std::uint8_t> data);
    void setBitmap(Bitmap24 bitmap);
    // Assignment copies the other picture's graphic (pictures share it, immutable).
    void assign(const Picture& other);
    void clear();

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changed();

    std::shared_ptr<const Bitmap24> graphic_;
    std::function<void()> onChange_;
};

} // namespace vistrel
