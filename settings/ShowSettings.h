#pragma once

#include "settings/PhotoOptions.h"
#include "settings/SettingRanges.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

class IniStore;
class ShowOverrides;

// A value of the file outside its key's range, and the value the show uses instead.
struct ClampedKey {
    std::string_view key;
    std::int32_t fileValue;
    std::int32_t used;
    IntegerRange range;
};

// The keys as the show window uses them, with the show window's defaults. Keys that
// the show reads only when others ask for them keep their defaults otherwise: BkBmp
// only with UseBkBmp and not UseBkDesk, UseBkDesk only with UseBkBmp, DirPic,
// DirRecursive and DirShuffle only with UseDirPic.
struct ShowSettings {
    bool useBkBmp = true;
    bool useBkDesk = true;
    std::string bkBmp;
    std::int32_t txTimer = 5000;
    std::int32_t txStyle = 0;       // the component's designed Style
    std::int32_t txStep = 4;
    std::int32_t txDelay = 20;
    bool txRandomStyle = true;
    bool txTurnStyle = true;
    bool txClearOldImage = true;
    bool autoSize = false;
    std::int32_t bkColor = 0;       // red + 256 × green + 65536 × blue
    bool useDirPic = false;
    std::string dirPic = ".";
    bool dirRecursive = false; // pictures of the subfolders too
    bool dirShuffle = false;   // each picture once per round rather than independent draws
    // Every transition in this style; only the command line sets one, the file has no key.
    std::optional<std::uint8_t> fixedStyle;
    // The numeric keys the file gave outside their ranges, as read.
    std::vector<ClampedKey> clamped;

    // What photo frames add; at their defaults the show is as above. Fill and
    // pairPortraits act on fitted pictures only (AutoSize on).
    std::vector<CaptionField> caption; // none: no caption
    CaptionPosition captionPosition = CaptionPosition::BottomLeft;
    FillMode fill = FillMode::Letterbox;
    std::int32_t maxCrop = 15; // percent of a picture's area that auto may cut
    bool pairPortraits = false;
    std::optional<PictureOrder> order; // unset: DirShuffle decides
    bool samePicture = false;          // every monitor the same picture

    // The order asked for: Order, else DirShuffle as shuffle or random.
    PictureOrder pictureOrder() const
    {
        return order ? *order : dirShuffle ? PictureOrder::Shuffle : PictureOrder::Random;
    }
};

// The settings before the file is read: the show window's defaults, except that an
// installed program, which shows the user's own photos, fits each to the screen and
// shows a picture folder with its subfolders, shuffled.
ShowSettings ShowDefaults(bool installedProgram);

// Reads the keys in the show window's order from section "Setup" over `defaults`
// (TxStyle's default is the component's Style at the time of reading). TxTimer, TxStyle,
// TxStep and TxDelay are clamped into their ranges, each clamp noted in `clamped`.
ShowSettings ReadShowSettings(const IniStore& store, ShowSettings defaults = {});

// Reads the photo keys (Caption to SamePicture) over what `settings` holds, each value
// not among its key's names or range read as what it was.
void ReadPhotoKeys(const IniStore& store, ShowSettings& settings);

// One "Key=value" line per key, in the show window's reading order (booleans as 1/0);
// DirRecursive and DirShuffle only for a folder show, as they are read; then the photo
// keys (Order as the order in effect); then comment lines: one for each clamped key, one
// when AutoSize is off and Fill or PairPortraits is set (which then do nothing), and a
// fixed style.
void PrintShowSettings(std::ostream& out, const ShowSettings& settings);

// `vistrel --print-settings`: reads the program's settings file over the program's
// defaults, applies `overrides` and prints the result as above. Returns the exit code.
int RunPrintSettings(std::ostream& out, const ShowOverrides& overrides);

} // namespace vistrel
