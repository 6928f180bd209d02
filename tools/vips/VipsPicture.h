#pragma once

#include "platform/raster/Bitmap.h"

#include <vips/vips.h>

#include <stdexcept>
#include <string>

namespace vistrel {

// A libvips operation that failed, in its words.
struct VipsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Starts libvips once per process, with `threads` worker threads per image (callers that
// run several images at once ask for 1). Only the loaders that are safe with untrusted
// files are left on, and nothing is cached: every image is used once. Its warnings are
// not printed: what fails is reported through VipsError.
void StartVips(int threads);

// Throws VipsError with `what` and what libvips said, unless `result` is 0.
void CheckVips(int result, const std::string& what);

// One reference to a libvips image, released when this goes.
class VipsPicture {
public:
    VipsPicture() = default;
    explicit VipsPicture(VipsImage* image) : image_(image) {}
    ~VipsPicture();
    VipsPicture(VipsPicture&& other) noexcept : image_(other.image_) { other.image_ = nullptr; }
    VipsPicture& operator=(VipsPicture&& other) noexcept;
    VipsPicture(const VipsPicture&) = delete;
    VipsPicture& operator=(const VipsPicture&) = delete;

    // A copy of the bitmap's pixels as an sRGB image.
    static VipsPicture fromBitmap(const Bitmap24& bitmap);

    VipsImage* get() const { return image_; }
    // Where an operation puts its output image; the one held so far is released.
    VipsImage** receive();

    int width() const { return vips_image_get_width(image_); }
    int height() const { return vips_image_get_height(image_); }

    // The pixels of a three-band 8-bit image; VipsError for another kind or when
    // computing them fails.
    Bitmap24 toBitmap() const;

private:
    VipsImage* image_ = nullptr;
};

} // namespace vistrel
