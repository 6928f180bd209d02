/*
 * Fills a ConfigEnvironment with paths in a temporary folder and callbacks that append to lists
 * for the tests to check.
 */
#include "tests/config/RecordingEnvironment.h"

namespace vistrel::test {

// Answers are used up front to back; an empty queue counts as cancel, just as a queued nullopt
// does.
std::optional<Rgb> ScriptedColorChooser::ask(QWidget*, Rgb start)
{
    starts.push_back(start);
    if (answers.empty())
        return std::nullopt;
    const std::optional<Rgb> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

RecordingEnvironment::RecordingEnvironment()
{
    environment.settingsFile = dir.file("vistrel.ini");
    environment.windowsFolder = dir.file("windows") + "/";
    environment.extractFolder = dir.file("PicTemp") + "/";
    environment.registryFile = dir.file("config/registry.ini");
    environment.programFile = "/opt/vistrel/vistrel";
    environment.idleStartFile = dir.file("config/autostart/vistrel-idle.desktop");
    // The callbacks capture this, so they may run only while this object exists.
    environment.report = [this](const std::string& text, const std::string& detail) {
        messages.push_back(text);
        details.push_back(detail);
    };
    environment.applyWallpaper = [this](const std::string& file, WallpaperPlacement placement) {
        applied.emplace_back(file, placement);
        return desktopTakesWallpaper;
    };
    environment.colorChooser = colors;
    environment.filePicker = files;
}

} // namespace vistrel::test
