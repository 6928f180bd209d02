#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace vistrel {

class IniStore;
class ShowOverrides;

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
};

// Whose settings are read. An installed program shows the user's pictures folder by
// default, all of it and shuffled; a folder the user names keeps that way of showing
// unless the file says otherwise, as the settings dialog has no control for it.
enum class ProgramKind { Bundle, Installed };

// Reads the keys in the show window's order from section "Setup". `designedStyle` is
// the default of TxStyle: the component's Style at the time of reading. An installed
// program's DirRecursive and DirShuffle default to on.
ShowSettings ReadShowSettings(const IniStore& store, std::int32_t designedStyle = 0,
                              ProgramKind kind = ProgramKind::Bundle);

// One "Key=value" line per key, in the show window's reading order (booleans as 1/0);
// DirRecursive and DirShuffle only for a folder show, as they are read; a fixed style
// as a comment line at the end.
void PrintShowSettings(std::ostream& out, const ShowSettings& settings);

// `vistrel --print-settings`: reads the program's settings file, applies `overrides`
// and prints the result as above. Returns the exit code.
int RunPrintSettings(std::ostream& out, const ShowOverrides& overrides);

} // namespace vistrel
