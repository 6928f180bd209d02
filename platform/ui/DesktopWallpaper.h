#pragma once

#include "platform/ui/CommandRunner.h"

#include <string>
#include <vector>

namespace vistrel {

// How the wallpaper picture is laid on the desktop.
enum class WallpaperPlacement { Centered, Tiled, Stretched, AtPosition };

// The families of desktops whose wallpaper we know how to set.
enum class DesktopFamily { Gnome, Cinnamon, Mate, Xfce, Other };

// The family named by $XDG_CURRENT_DESKTOP (a colon-separated list such as
// "ubuntu:GNOME") or, when that is empty, by $DESKTOP_SESSION.
DesktopFamily desktopFamilyFrom(const std::string& currentDesktop, const std::string& session);

// Applies a wallpaper through the running desktop: gsettings on GNOME-like desktops,
// xfconf-query on XFCE, feh otherwise (or when the desktop's own tool is missing).
// Every tool is started with an argument list, never through a shell.
class DesktopWallpaper {
public:
    DesktopWallpaper(CommandRunner& runner, DesktopFamily family);
    // For the session this process runs in.
    explicit DesktopWallpaper(CommandRunner& runner);

    // True when a desktop tool took the wallpaper; false when none is present or every
    // one present failed. Desktops cannot place a picture at an offset, so AtPosition
    // is shown centred.
    bool apply(const std::string& pictureFile, WallpaperPlacement placement);

private:
    bool applyWithGsettings(const std::string& pictureFile, WallpaperPlacement placement);
    bool applyWithXfconf(const std::string& pictureFile, WallpaperPlacement placement);
    bool applyWithFeh(const std::string& pictureFile, WallpaperPlacement placement);
    bool runAll(const std::string& program, const std::vector<std::vector<std::string>>& calls);

    CommandRunner& runner_;
    DesktopFamily family_;
};

} // namespace vistrel
