#include "platform/raster/ColorProfile.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <lcms2.h>

namespace vistrel {

namespace {

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
using Transform = std::shared_ptr<void>;

// A show meets the few profiles of one camera or phone again and again.
constexpr std::size_t kCachedProfiles = 8;
// Steps of the colour grid that tells an sRGB profile: every channel value the grid
// takes must come back within one level.
constexpr int kProbeSteps = 17;

// The transform from `iccProfile` to sRGB; empty when the profile cannot be used or
// changes nothing worth a level (an sRGB profile, whoever wrote it).
Transform makeTransform(std::span<const std::uint8_t> iccProfile)
{
    const Profile source(cmsOpenProfileFromMem(iccProfile.data(), cmsUInt32Number(iccProfile.size())),
                         cmsCloseProfile);
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return {};
    const Profile srgb(cmsCreate_sRGBProfile(), cmsCloseProfile);
    if (!srgb)
        return {};
    // lcms2 refuses to delete a null transform, and a shared_ptr would hand it one.
    cmsHTRANSFORM made = cmsCreateTransform(source.get(), TYPE_BGR_8, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    if (!made)
        return {};
    Transform transform(made, cmsDeleteTransform);
    std::vector<std::uint8_t> grid;
    for (int b = 0; b < kProbeSteps; ++b)
        for (int g = 0; g < kProbeSteps; ++g)
            for (int r = 0; r < kProbeSteps; ++r)
                for (int c : {b, g, r})
                    grid.push_back(std::uint8_t(std::min(255, c * 256 / (kProbeSteps - 1))));
    std::vector<std::uint8_t> converted(grid.size());
    cmsDoTransform(transform.get(), grid.data(), converted.data(), cmsUInt32Number(grid.size() / 3));
    const bool identity = std::equal(grid.begin(), grid.end(), converted.begin(),
                                     [](int a, int b) { return std::abs(a - b) <= 1; });
    return identity ? Transform() : transform;
}

struct CachedTransform {
    std::vector<std::uint8_t> profile;
    Transform transform;
};

// The transform for `iccProfile`, made once and kept for the next pictures with it.
Transform transformFor(std::span<const std::uint8_t> iccProfile)
{
    // Never destroyed: a decode the show left to finish alone may still be here while
    // the process exits.
    static auto& lock = *new std::mutex;
    static auto& cache = *new std::vector<CachedTransform>; // most recently used first
    const std::lock_guard hold(lock);
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedTransform& entry) {
        return std::equal(entry.profile.begin(), entry.profile.end(), iccProfile.begin(), iccProfile.end());
    });
    if (found != cache.end()) {
        std::rotate(cache.begin(), found, found + 1);
        return cache.front().transform;
    }
    if (cache.size() == kCachedProfiles)
        cache.pop_back();
    cache.insert(cache.begin(), {{iccProfile.begin(), iccProfile.end()}, makeTransform(iccProfile)});
    return cache.front().transform;
}

} // namespace

void convertToSrgb(Bitmap24& bitmap, std::span<const std::uint8_t> iccProfile)
{
    if (iccProfile.empty() || bitmap.isEmpty())
        return;
    const Transform transform = transformFor(iccProfile);
    if (!transform)
        return;
    // One call for all rows, in place; a shared transform may run on several threads.
    const auto stride = cmsUInt32Number(bitmap.stride());
    cmsDoTransformLineStride(transform.get(), bitmap.bits(), bitmap.bits(), cmsUInt32Number(bitmap.width()),
                             cmsUInt32Number(bitmap.height()), stride, stride, 0, 0);
}

} // namespace vistrel
