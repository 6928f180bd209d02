/*
 * Decides whether a picture file is kept byte for byte or converted, and reports failures as
 * PackError with the path. StorePicture reads the file and checks its format, then Store chooses
 * the way. On both ways the resulting JPEG goes through DecodeJpeg before it is returned.
 */
#include "tools/pack/StoredPicture.h"

#include "platform/raster/ColorProfile.h"
#include "platform/raster/JpegDecoder.h"
#include "platform/raster/Picture.h"
#include "tools/pack/PackError.h"
#include "tools/pack/PictureCheck.h"
#include "tools/pack/PictureConversion.h"
#include "tools/vips/VipsPicture.h"

#include <cstdlib>

namespace vistrel {

namespace {

// A profile that leaves every colour of a coarse cube where it is describes sRGB, or
// nothing the show would convert: the picture looks the same without it.
bool ActsAsSrgb(std::span<const std::uint8_t> iccProfile)
{
    if (iccProfile.empty())
        return true;
    constexpr std::uint8_t kLevels[] = {0, 64, 128, 192, 255};
    Bitmap24 cube(5 * 5 * 5, 1);
    // Counts in base 5 with red changing fastest: i = 38 has the digits 3, 2, 1 and gives 192,
    // 128, 64.
    for (int i = 0; i < cube.width(); ++i)
        cube.setPixel(i, 0, {kLevels[i % 5], kLevels[i / 5 % 5], kLevels[i / 25]});
    Bitmap24 converted = cube.clone();
    convertToSrgb(converted, iccProfile);
    for (int i = 0; i < cube.width(); ++i) {
        const Rgb a = cube.pixel(i, 0), b = converted.pixel(i, 0);
        // One step per channel is let pass: 128 may become 129, but not 130.
        if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1)
            return false;
    }
    return true;
}

bool StoresAsItIs(std::span<const std::uint8_t> jpeg, const StoreOptions& options)
{
    const JpegHeader header = readJpegHeader(jpeg);
    // The width and height are compared as stored, which suffices because the orientation must be
    // 1 as well.
    const bool fits = !options.limitsSize() || (header.width <= options.maxWidth && header.height <= options.maxHeight);
    return fits && header.orientation.value() == 1 && ActsAsSrgb(header.iccProfile);
}

StoredPicture Store(std::vector<std::uint8_t> data, const StoreOptions& options)
{
    const PictureFormat format = pictureFormatOf(data);
    if (format == PictureFormat::Jpeg && StoresAsItIs(data, options)) {
        // The bitmap is dropped; the call matters for what it throws, which StorePicture turns
        // into a PackError.
        DecodeJpeg(data);
        return {std::move(data)};
    }
    StoredPicture stored{ConvertPicture(data, format, options)};
    DecodeJpeg(stored.jpeg);
    return stored;
}

} // namespace

StoredPicture StorePicture(const std::string& path, const StoreOptions& options)
{
    // Outside the try block, since its PackError already names the path and the last handler would
    // add it again.
    std::vector<std::uint8_t> data = ReadPictureFile(path);
    if (pictureFormatOf(data) == PictureFormat::Unknown)
        throw PackError(path + " is not a picture that can be packed (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC)");
    // std::exception comes last, as it would otherwise take bad_alloc too and lose its message.
    try {
        return Store(std::move(data), options);
    } catch (const PictureError& error) {
        throw PackError(path + " cannot be shown: " + error.what());
    } catch (const VipsError& error) {
        throw PackError(path + " cannot be packed: " + error.what());
    } catch (const std::bad_alloc&) {
        throw PackError(path + " cannot be shown: there is not enough memory to decode it");
    } catch (const std::exception& error) {
        throw PackError(path + " cannot be packed: " + error.what());
    }
}

} // namespace vistrel
