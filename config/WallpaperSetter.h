#pragma once

#include "config/WallpaperChoice.h"
#include "platform/raster/Bitmap.h"

#include <functional>
#include <string>

namespace vistrel {

// Makes a picture the desktop wallpaper: writes it as a 24-bit BMP at its own size to
// the wallpaper file, stores the wallpaper's five values under "Control Panel\Desktop"
// in the registry store, then has the desktop apply it.
class WallpaperSetter {
public:
    using Apply = std::function<bool(const std::string& pictureFile, WallpaperPlacement)>;

    WallpaperSetter(std::string windowsFolder, std::string registryFile, Apply apply);

    // windowsFolder + "Wallpaper.bmp".
    std::string wallpaperFile() const;

    // Raises an error, with nothing further done, when a position field is no integer
    // (nothing is written) or the file cannot be written (the registry is then
    // untouched). Returns whether the desktop took the wallpaper.
    bool set(const Bitmap24& picture, const WallpaperChoice& choice);

private:
    void writeBitmap(const Bitmap24& picture) const;

    std::string windowsFolder_;
    std::string registryFile_;
    Apply apply_;
};

} // namespace vistrel
