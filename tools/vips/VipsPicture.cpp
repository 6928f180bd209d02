/*
 * Wraps libvips for the tools: start-up, turning failures into exceptions, and owning image
 * references. StartVips has to run before the other calls. Pixels cross between Bitmap24, which
 * stores blue first, and libvips images, which are RGB here, so both conversions swap the outer
 * channels.
 */
#include "tools/vips/VipsPicture.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vistrel {

void StartVips(int threads)
{
    static std::once_flag started;
    // Only the first successful call's `threads` counts. If the lambda throws, the flag stays
    // unset and a later call tries again.
    std::call_once(started, [threads] {
        if (VIPS_INIT("vistrel") != 0)
            throw VipsError("libvips cannot start: " + std::string(vips_error_buffer()));
        // Must follow VIPS_INIT, since it marks operation classes that initialisation registers.
        vips_block_untrusted_set(TRUE);
        g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                          nullptr);
        vips_cache_set_max(0);
        vips_concurrency_set(threads);
    });
}

void CheckVips(int result, const std::string& what)
{
    if (result == 0)
        return;
    // The copying call also empties the libvips error buffer, so the next failure does not repeat
    // this text.
    const std::unique_ptr<char, decltype(&g_free)> said(vips_error_buffer_copy(), g_free);
    std::string reason = said ? said.get() : "";
    while (!reason.empty() && reason.back() == '\n')
        reason.pop_back();
    throw VipsError(what + (reason.empty() ? "" : " (" + reason + ")"));
}

VipsPicture::~VipsPicture()
{
    if (image_)
        g_object_unref(image_);
}

VipsPicture& VipsPicture::operator=(VipsPicture&& other) noexcept
{
    // The image held before moves into `other` and is released when that object goes;
    // self-assignment changes nothing.
    std::swap(image_, other.image_);
    return *this;
}

VipsImage** VipsPicture::receive()
{
    if (image_)
        g_object_unref(image_);
    // Cleared before the slot is handed out, so an operation that fails without writing to it
    // leaves no released pointer behind.
    image_ = nullptr;
    return &image_;
}

VipsPicture VipsPicture::fromBitmap(const Bitmap24& bitmap)
{
    const int width = bitmap.width(), height = bitmap.height();
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    std::uint8_t* to = rgb.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* bgr = bitmap.row(y);
        for (int x = 0; x < width; ++x, bgr += 3, to += 3) {
            to[0] = bgr[2];
            to[1] = bgr[1];
            to[2] = bgr[0];
        }
    }
    VipsPicture picture;
    // The copying variant is needed because `rgb` is gone once this function returns.
    picture.image_ = vips_image_new_from_memory_copy(rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR);
    if (!picture.image_)
        CheckVips(-1, "a picture cannot be handed to libvips");
    picture.image_->Type = VIPS_INTERPRETATION_sRGB;
    return picture;
}

Bitmap24 VipsPicture::toBitmap() const
{
    // The loop below steps three bytes per pixel, so a picture with an alpha band is refused here.
    if (vips_image_get_bands(image_) != 3 || vips_image_get_format(image_) != VIPS_FORMAT_UCHAR)
        throw VipsError("the picture is not 8-bit RGB");
    std::size_t size = 0;
    // This is where libvips runs the pending operations, so decoding errors can appear at this
    // point.
    const std::unique_ptr<void, decltype(&g_free)> pixels(vips_image_write_to_memory(image_, &size), g_free);
    if (!pixels)
        CheckVips(-1, "the picture cannot be computed");
    Bitmap24 bitmap = Bitmap24::uninitialized(width(), height());
    const auto* from = static_cast<const std::uint8_t*>(pixels.get());
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* bgr = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, bgr += 3, from += 3) {
            bgr[0] = from[2];
            bgr[1] = from[1];
            bgr[2] = from[0];
        }
    }
    return bitmap;
}

} // namespace vistrel
