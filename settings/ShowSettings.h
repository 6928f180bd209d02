#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace vistrel {

class IniStore;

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
};

// Reads the keys in the show window's order from section "Setup". `designedStyle` is
// the default of TxStyle: the component's Style at the time of reading.
ShowSettings ReadShowSettings(const IniStore& store, std::int32_t designedStyle = 0);

// One "Key=value" line per key, in the show window's reading order (booleans as 1/0),
// the folder show's DirRecursive and DirShuffle left out.
void PrintShowSettings(std::ostream& out, const ShowSettings& settings);

// `vistrel --print-settings`: reads the settings file beside the program and prints
// it as above. Returns the exit code.
int RunPrintSettings(std::ostream& out);

} // namespace vistrel
