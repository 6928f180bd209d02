/*
 * Saves a picture as Wallpaper.bmp, records its path and placement in the registry file and then
 * passes both to apply_. set runs these steps in that order, and an exception in one skips the
 * rest without undoing what was already written.
 */
#include "config/WallpaperSetter.h"

#include "platform/files/AtomicWrite.h"
#include "platform/files/FileError.h"
#include "platform/raster/Picture.h"
#include "platform/files/RegistryStore.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

namespace {

const std::string kDesktopKey = "Control Panel\\Desktop";

} // namespace

WallpaperSetter::WallpaperSetter(std::string windowsFolder, std::string registryFile, Apply apply)
    : windowsFolder_(std::move(windowsFolder)), registryFile_(std::move(registryFile)),
      apply_(std::move(apply))
{
    // wallpaperFile appends the name directly, so "/a" must become "/a/". An empty folder stays
    // empty, since a slash would make it the root.
    if (!windowsFolder_.empty() && windowsFolder_.back() != '/')
        windowsFolder_ += '/';
}

std::string WallpaperSetter::wallpaperFile() const
{
    return windowsFolder_ + "Wallpaper.bmp";
}

bool WallpaperSetter::set(const Bitmap24& picture, const WallpaperChoice& choice)
{
    // The position fields are read before anything is written: a wrong one changes nothing.
    const WallpaperValues values = WallpaperValuesFor(choice);
    // Written before the registry, so if this throws, the stored values don't change.
    writeBitmap(picture);
    RegistryStore registry(registryFile_);
    registry.writeString(kDesktopKey, "Wallpaper", wallpaperFile());
    registry.writeString(kDesktopKey, "TileWallpaper", values.tileWallpaper);
    registry.writeString(kDesktopKey, "WallpaperStyle", values.wallpaperStyle);
    registry.writeString(kDesktopKey, "WallpaperOriginX", values.originX);
    registry.writeString(kDesktopKey, "WallpaperOriginY", values.originY);
    // Without an apply_ the result is false, although the file and the values are saved.
    return apply_ && apply_(wallpaperFile(), choice.placement);
}

void WallpaperSetter::writeBitmap(const Bitmap24& picture) const
{
    std::error_code error;
    // A folder that already exists is no error here; a real failure arrives in `error` and is
    // thrown below as a FileError.
    std::filesystem::create_directories(windowsFolder_, error);
    if (error)
        throw FileError({VISTREL_TEXT("FileError", "cannot create the folder %1: %2"), {windowsFolder_, error.message()}});
    const std::vector<std::uint8_t> bmp = EncodeBmp(picture);
    WriteFileAtomically(wallpaperFile(),
                        std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size()));
}

} // namespace vistrel
