#pragma once

#include "platform/ui/DesktopWallpaper.h"

#include <string>

namespace vistrel {

// The desktop options of the viewer: the placement and, for a given position, the
// texts of the two position fields.
struct WallpaperChoice {
    WallpaperPlacement placement = WallpaperPlacement::Centered;
    std::string originX = "1";
    std::string originY = "1";
};

// The four values the wallpaper keeps beside its file name, as decimal text.
struct WallpaperValues {
    std::string tileWallpaper;
    std::string wallpaperStyle;
    std::string originX;
    std::string originY;
};

// The values of a choice. A position field that is no integer (decimal, or hexadecimal
// after "$") raises std::invalid_argument, with the position placement only.
WallpaperValues WallpaperValuesFor(const WallpaperChoice& choice);

} // namespace vistrel
