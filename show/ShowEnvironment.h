#pragma once

#include "platform/files/Message.h"
#include "platform/raster/Bitmap.h"
#include "settings/ShowOverrides.h"
#include "show/PictureSource.h"
#include "show/ShowLockstep.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vistrel {

// Where the show takes its pictures and settings from; empty paths mean the running
// program's own archive and the settings file beside it.
struct ShowFiles {
    std::string archiveFile;
    std::string settingsFile;
};

// What an installed program shows when it carries no archive, none is named and no
// picture folder is set: the user's pictures folder, all of it and shuffled; failing
// that (no such folder, no picture in it), the sample archive its package installs.
struct DefaultPictures {
    // The pictures folder, empty for none; asked only when needed.
    std::function<std::string()> folder;
    std::string sampleArchive;
};

// What a show takes from outside besides its surface and timer. Tests give their own
// files, a recording message sink and a fixed clock.
struct ShowEnvironment {
    ShowFiles files;
    // What the settings are before the file is read (TxStyle aside, which is the
    // component's); an installed program's differ.
    ShowSettings settingsDefaults;
    // Applied to the settings right after they are read.
    ShowOverrides overrides;
    // Set for an installed program only.
    std::optional<DefaultPictures> defaultPictures;
    // Tells the user of a failure without holding the show up: a message box above a
    // show of its own that leaves it running, a line on stderr for a hosted one.
    // The sink says it in its own language.
    std::function<void(const Message& message)> report;
    // The desktop as it is before the show covers it, for a desktop background. Unset
    // where the show must not show the desktop: the background file or the archive's
    // first picture stand in.
    std::function<Bitmap24()> captureDesktop;
    // Whether the show is being ended from outside (a host's stop signal) while it waits
    // for a picture to decode; it then stops waiting. Unset, it waits.
    std::function<bool()> ending;
    // Seeds the random draws of styles and folder pictures.
    std::function<std::uint32_t()> clock;
    // Shared by the controllers of one show (one per monitor), so that they take turns
    // in one sequence of pictures; unset, a controller has a sequence of its own.
    std::shared_ptr<SharedPictureSource> pictures;
    // Shared by the controllers of one show, which move in step when they show the same
    // picture (SamePicture); unset, a controller keeps its own pace.
    std::shared_ptr<ShowLockstep> lockstep;
};

} // namespace vistrel
