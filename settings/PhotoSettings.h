#pragma once

#include "settings/PhotoOptions.h"

#include <cstdint>
#include <vector>

namespace vistrel {

class IniStore;
struct ShowSettings;

// The photo keys the settings dialog's photos page edits, and the folder's DirRecursive,
// as the show reads them.
struct PhotoSettings {
    std::vector<CaptionField> caption;
    CaptionPosition captionPosition = CaptionPosition::BottomLeft;
    FillMode fill = FillMode::Letterbox;
    std::int32_t maxCrop = 15;
    bool pairPortraits = false;
    PictureOrder order = PictureOrder::Random; // Order, else DirShuffle as shuffle or random
    bool samePicture = false;
    bool dirRecursive = false;

    bool operator==(const PhotoSettings&) const = default;
};

// Reads the keys over the show's `defaults` with the show's own rules; DirRecursive and
// DirShuffle are read whether or not a folder is used, so a folder chosen later keeps them.
PhotoSettings ReadPhotoSettings(const IniStore& store, const ShowSettings& defaults);

// Writes each key whose value differs from `before` (what was read), so a key the user
// left alone keeps following the program's default, and a hand-typed value stays.
// Order is written by its name, which the show prefers to DirShuffle.
void WritePhotoSettings(IniStore& store, const PhotoSettings& settings, const PhotoSettings& before);

} // namespace vistrel
