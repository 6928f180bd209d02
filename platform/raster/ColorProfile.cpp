#include "platform/raster/ColorProfile.h"

#include <memory>

#include <lcms2.h>

namespace vistrel {

namespace {
using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
using Transform = std::unique_ptr<void, decltype(&cmsDeleteTransform)>;
} // namespace

void convertToSrgb(Bitmap24& bitmap, std::span<const std::uint8_t> iccProfile)
{
    if (iccProfile.empty() || bitmap.isEmpty())
        return;
    const Profile source(cmsOpenProfileFromMem(iccProfile.data(), cmsUInt32Number(iccProfile.size())),
                         cmsCloseProfile);
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return;
    const Profile srgb(cmsCreate_sRGBProfile(), cmsCloseProfile);
    if (!srgb)
        return;
    const Transform transform(
        cmsCreateTransform(source.get(), TYPE_BGR_8, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0),
        cmsDeleteTransform);
    if (!transform)
        return;
    for (int y = 0; y < bitmap.height(); ++y)
        cmsDoTransform(transform.get(), bitmap.row(y), bitmap.row(y), cmsUInt32Number(bitmap.width()));
}

} // namespace vistrel
