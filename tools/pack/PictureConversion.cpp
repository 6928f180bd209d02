#include "tools/pack/PictureConversion.h"

#include "picshow/PicShowGeometry.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/PhotoDetails.h"
#include "platform/raster/Picture.h"
#include "tools/vips/VipsLoad.h"

#include <memory>
#include <optional>

namespace vistrel {

namespace {

// libvips keeps reading the data while the image lives; it stays with the caller.
VipsPicture Load(std::span<const std::uint8_t> data, PictureFormat format)
{
    // The show's BMP decoder: libvips reads BMP only through a loader not fit for
    // untrusted files.
    if (format == PictureFormat::Bmp)
        return VipsPicture::fromBitmap(DecodeBmp(data));
    const VipsPicture picture = loadVipsPicture(data, format);
    // Decoded here, so that damage is told as such and not by a later step.
    VipsPicture decoded(vips_image_copy_memory(picture.get()));
    if (!decoded.get())
        CheckVips(-1, std::string("the ") + pictureFormatName(format) + " picture cannot be read");
    return decoded;
}

// Runs one libvips operation on `picture`, which then holds the result.
template <typename Operation>
void Apply(VipsPicture& picture, const char* what, Operation operation)
{
    VipsPicture out;
    CheckVips(operation(picture.get(), out.receive()), std::string("the picture cannot be ") + what);
    picture = std::move(out);
}

void Upright(VipsPicture& picture)
{
    Apply(picture, "turned upright", [](VipsImage* in, VipsImage** out) { return vips_autorot(in, out, nullptr); });
}

// 8-bit sRGB, by the embedded profile where there is one, over black where transparent.
void ToSrgb(VipsPicture& picture)
{
    if (vips_image_get_typeof(picture.get(), VIPS_META_ICC_NAME))
        Apply(picture, "converted to sRGB", [](VipsImage* in, VipsImage** out) {
            return vips_icc_transform(in, out, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_RELATIVE, nullptr);
        });
    else
        Apply(picture, "converted to sRGB", [](VipsImage* in, VipsImage** out) {
            return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
        });
    if (vips_image_hasalpha(picture.get()))
        Apply(picture, "laid over black", [](VipsImage* in, VipsImage** out) { return vips_flatten(in, out, nullptr); });
    if (vips_image_get_format(picture.get()) != VIPS_FORMAT_UCHAR)
        Apply(picture, "reduced to 8 bits", [](VipsImage* in, VipsImage** out) { return vips_cast_uchar(in, out, nullptr); });
}

// The rectangle the show fits a picture of width x height to in maxWidth x maxHeight,
// when it is larger.
std::optional<Rect> Shrunk(int width, int height, const StoreOptions& options)
{
    if (!options.limitsSize() || (width <= options.maxWidth && height <= options.maxHeight))
        return std::nullopt;
    return FitRect({0, 0, width, height}, {0, 0, options.maxWidth, options.maxHeight});
}

void Fit(VipsPicture& picture, const StoreOptions& options)
{
    const int width = picture.width(), height = picture.height();
    const std::optional<Rect> shrunk = Shrunk(width, height, options);
    if (!shrunk)
        return;
    const Rect fitted = *shrunk;
    const double horizontal = double(fitted.width()) / width, vertical = double(fitted.height()) / height;
    Apply(picture, "shrunk", [&](VipsImage* in, VipsImage** out) {
        return vips_resize(in, out, horizontal, "vscale", vertical, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
    });
}

std::vector<std::uint8_t> Encode(const VipsPicture& picture, int quality)
{
    void* buffer = nullptr;
    std::size_t size = 0;
    CheckVips(vips_jpegsave_buffer(picture.get(), &buffer, &size, "Q", quality, "strip", TRUE, nullptr),
              "the picture cannot be encoded as JPEG");
    const std::unique_ptr<void, decltype(&g_free)> owned(buffer, g_free);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    return {bytes, bytes + size};
}

// The encoded JPEG with the photo's date, description and position put back (libvips
// strips every EXIF block, and with it the thumbnail and the orientation it no longer
// needs); only a JPEG's own details are read.
std::vector<std::uint8_t> WithDetails(std::vector<std::uint8_t> encoded, std::span<const std::uint8_t> original,
                                      PictureFormat format)
{
    if (format != PictureFormat::Jpeg || encoded.size() < 2)
        return encoded;
    const std::vector<std::uint8_t> segment = exifSegmentFor(readPhotoDetails(original));
    encoded.insert(encoded.begin() + 2, segment.begin(), segment.end());
    return encoded;
}

std::vector<std::uint8_t> Converted(std::span<const std::uint8_t> data, PictureFormat format,
                                    const StoreOptions& options)
{
    // A JPEG to shrink: the show's own fitted load (scaled while decoding, then Lanczos-3,
    // upright, in sRGB) is the picture the show would draw, at a fraction of the cost.
    if (format == PictureFormat::Jpeg) {
        const JpegHeader header = readJpegHeader(data);
        if (const std::optional<Rect> fitted = Shrunk(header.uprightWidth(), header.uprightHeight(), options))
            return Encode(VipsPicture::fromBitmap(decodeJpegFitted(data, fitted->width(), fitted->height())),
                          options.quality);
    }
    VipsPicture picture = Load(data, format);
    Upright(picture);
    ToSrgb(picture);
    Fit(picture, options);
    return Encode(picture, options.quality);
}

} // namespace

std::vector<std::uint8_t> ConvertPicture(std::span<const std::uint8_t> data, PictureFormat format,
                                         const StoreOptions& options)
{
    return WithDetails(Converted(data, format, options), data, format);
}

} // namespace vistrel
