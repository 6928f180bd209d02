/*
 * Fills the environment with the real folders of the user, the program's own path and the
 * functions that reach the running desktop.
 */
#include "config/ConfigEnvironment.h"

#include "platform/files/ProgramPath.h"
#include "platform/ui/CommandRunner.h"
#include "platform/ui/MessageBox.h"
#include "platform/files/RegistryStore.h"
#include "platform/files/UserFolders.h"
#include "settings/IdleStart.h"

namespace vistrel {

ConfigEnvironment ConfigEnvironment::forThisProgram()
{
    // archiveFile stays empty, which stands for the running program.
    ConfigEnvironment e;
    e.settingsFile = SettingsPath();
    const bool installed = IsInstalledProgram(ProgramPath());
    e.settingsDefaults = DialogDefaults(installed);
    e.showDefaults = ShowDefaults(installed);
    e.programFile = ProgramPath();
    e.idleStartFile = IdleStartFile();
    e.windowsFolder = WindowsFolder();
    e.extractFolder = PictureExtractFolder();
    e.registryFile = RegistryStore::defaultFile();
    e.report = ShowMessage;
    e.applyWallpaper = [](const std::string& pictureFile, WallpaperPlacement placement) {
        // Built anew in each call, so the stored function captures nothing and still works after
        // this method has returned.
        CommandRunner runner;
        return DesktopWallpaper(runner).apply(pictureFile, placement);
    };
    e.colorChooser = std::make_shared<ColorChooser>();
    e.filePicker = std::make_shared<FilePicker>();
    return e;
}

} // namespace vistrel
