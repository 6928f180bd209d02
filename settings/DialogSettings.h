#pragma once

#include <cstdint>
#include <string>

namespace vistrel {

class IniStore;

// The twelve keys the settings dialog edits, with the dialog's defaults, already in
// the ranges of its sliders.
struct DialogSettings {
    static constexpr int MinTimerSeconds = 2, MaxTimerSeconds = 180;
    static constexpr int MinDelay = 0, MaxDelay = 200;
    static constexpr int MinStep = 1, MaxStep = 200;

    int timerSeconds = 4;           // TxTimer div 1000
    int delay = 20;                 // TxDelay
    int step = 4;                   // TxStep
    std::int32_t bkColor = 0;       // BkColor
    bool randomStyle = true;        // TxRandomStyle
    bool clearOldImage = true;      // TxClearOldImage
    bool autoSize = false;          // AutoSize
    bool useBkBmp = true;           // UseBkBmp
    bool useBkDesk = true;          // UseBkDesk
    bool useDirPic = false;         // UseDirPic
    std::string dirPic;             // DirPic
    std::string bkBmp;              // BkBmp
};

// The dialog's defaults; an installed program's, like its show's, fit each picture.
DialogSettings DialogDefaults(bool installedProgram);

// Reads the twelve keys in the dialog's order over `defaults` and clamps the slider
// values: TxTimer div 1000 (truncated toward zero) to 2..180, TxDelay to 0..200, TxStep
// to 1..200.
DialogSettings ReadDialogSettings(const IniStore& store, DialogSettings defaults = {});

// Writes the twelve keys in the dialog's order (TxTimer as seconds × 1000). A failed
// write raises the store's error; keys after it are not written.
void WriteDialogSettings(IniStore& store, const DialogSettings& settings);

} // namespace vistrel
