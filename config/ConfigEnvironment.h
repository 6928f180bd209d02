#pragma once

#include "platform/ui/ColorChooser.h"
#include "platform/ui/DesktopWallpaper.h"
#include "platform/ui/FilePicker.h"
#include "settings/DialogSettings.h"
#include "settings/ShowSettings.h"

#include <functional>
#include <memory>
#include <string>

namespace vistrel {

// Everything the viewer window and the settings dialog take from outside: where the
// archive, the settings, the wallpaper and the written-out pictures live, and how to
// talk to the user and the desktop. Tests point it at their own folders and fakes.
struct ConfigEnvironment {
    std::string archiveFile;        // empty: the running program
    std::string settingsFile;
    std::string windowsFolder;      // holds Wallpaper.bmp
    std::string extractFolder;      // where the pictures are written out
    std::string registryFile;
    DialogSettings settingsDefaults; // what the dialog shows for a key the file lacks
    ShowSettings showDefaults;       // the same for the photos page, which shows the show's keys
    std::string programFile;         // what the idle start runs
    std::string idleStartFile;       // the idle start's autostart entry

    // Shows a message (in the windows' language) and returns when the user has closed
    // it; the detail (the reason in English) is not shown in the window.
    std::function<void(const std::string& text, const std::string& detail)> report;
    // Applies the stored wallpaper through the desktop; false when it could not.
    std::function<bool(const std::string& pictureFile, WallpaperPlacement)> applyWallpaper;
    std::shared_ptr<ColorChooser> colorChooser;
    std::shared_ptr<FilePicker> filePicker;

    // The real folders of this user and program, message boxes, the running desktop.
    static ConfigEnvironment forThisProgram();
};

} // namespace vistrel
