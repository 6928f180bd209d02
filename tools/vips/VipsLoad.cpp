/*
 * Chooses the libvips buffer loader that matches a format the caller has already determined, opens
 * the data with it, and checks the claimed dimensions before handing the picture back.
 */
#include "tools/vips/VipsLoad.h"

#include "platform/raster/DecodedPicture.h"
#include "platform/raster/Picture.h"

namespace vistrel {

VipsPicture loadVipsPicture(std::span<const std::uint8_t> data, PictureFormat format)
{
    using Loader = int (*)(void*, size_t, VipsImage**, ...);
    Loader load = nullptr;
    switch (format) {
    case PictureFormat::Jpeg: load = vips_jpegload_buffer; break;
    case PictureFormat::Png: load = vips_pngload_buffer; break;
    case PictureFormat::Webp: load = vips_webpload_buffer; break;
    case PictureFormat::Gif: load = vips_gifload_buffer; break;
    case PictureFormat::Tiff: load = vips_tiffload_buffer; break;
    case PictureFormat::Heif: load = vips_heifload_buffer; break;
    case PictureFormat::Bmp:
    case PictureFormat::Unknown: throw PictureError("the data is not a picture libvips may read");
    }
    VipsPicture picture;
    // The arguments after the output slot are option names and values, ended by nullptr. libvips
    // decodes lazily, so fail_on also governs the later decoding: damaged pixel data surfaces when
    // the pixels are computed, for example in toBitmap.
    CheckVips(load(const_cast<std::uint8_t*>(data.data()), data.size(), picture.receive(), "fail_on",
                   VIPS_FAIL_ON_ERROR, nullptr),
              std::string("the ") + pictureFormatName(format) + " picture cannot be read");
    checkClaimedPixels(format, std::uint64_t(picture.width()), std::uint64_t(picture.height()), data.size());
    return picture;
}

} // namespace vistrel
