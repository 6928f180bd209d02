#pragma once

#include "config/ConfigEnvironment.h"
#include "tests/common/TestFiles.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vistrel::test {

// A colour chooser whose user confirms the colours queued in `answers` (nothing: cancel)
// and which records where each opening started.
class ScriptedColorChooser : public ColorChooser {
public:
    std::vector<std::optional<Rgb>> answers;
    std::vector<Rgb> starts;

protected:
    std::optional<Rgb> ask(QWidget*, Rgb start) override;
};

class ScriptedFilePicker : public FilePicker {
public:
    std::optional<std::string> answer;
    std::optional<std::string> pickFile(QWidget*) override { return answer; }
};

// A configuration environment in a temporary folder that records the messages shown
// to the user and the wallpapers handed to the desktop instead of showing or applying
// them.
class RecordingEnvironment {
public:
    RecordingEnvironment();

    ConfigEnvironment environment;
    TempDir dir;
    std::vector<std::string> messages;
    std::vector<std::string> details; // one for each message
    std::vector<std::pair<std::string, WallpaperPlacement>> applied;
    bool desktopTakesWallpaper = true;
    std::shared_ptr<ScriptedColorChooser> colors = std::make_shared<ScriptedColorChooser>();
    std::shared_ptr<ScriptedFilePicker> files = std::make_shared<ScriptedFilePicker>();
};

} // namespace vistrel::test
