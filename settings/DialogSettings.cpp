/*
 * Moves the dialog's settings between the store and a plain struct, one key per field in a single
 * section. Reading takes each field's default as the fallback and forces the slider values into
 * range, so the result fits the sliders whatever the file holds. Writing stores the fields as they
 * are, without clamping.
 */
#include "settings/DialogSettings.h"

#include "settings/SettingsKeys.h"
#include "platform/files/IniStore.h"

#include <algorithm>

namespace vistrel {

DialogSettings DialogDefaults(bool installedProgram)
{
    DialogSettings defaults;
    defaults.autoSize = installedProgram;
    return defaults;
}

// The timer is stored in milliseconds but edited in whole seconds: 7999 reads as 7, while 1500
// becomes 1 and is then raised to the minimum of 2. The default is multiplied by 1000 first, so
// the division gives it back unchanged. Clamping follows the read and therefore covers defaults
// too.
DialogSettings ReadDialogSettings(const IniStore& store, DialogSettings defaults)
{
    namespace K = SettingsKeys;
    const auto section = K::Section;
    using D = DialogSettings;
    D s = std::move(defaults);
    // Integer division truncates toward zero, as the slider's value is computed.
    s.timerSeconds = std::clamp(store.readInteger(section, K::TxTimer, s.timerSeconds * 1000) / 1000,
                                D::MinTimerSeconds, D::MaxTimerSeconds);
    s.delay = std::clamp(store.readInteger(section, K::TxDelay, s.delay), D::MinDelay, D::MaxDelay);
    s.step = std::clamp(store.readInteger(section, K::TxStep, s.step), D::MinStep, D::MaxStep);
    // The colour, the switches and the paths have no range to keep and are taken as read.
    s.bkColor = store.readInteger(section, K::BkColor, s.bkColor);
    s.randomStyle = store.readBool(section, K::TxRandomStyle, s.randomStyle);
    s.clearOldImage = store.readBool(section, K::TxClearOldImage, s.clearOldImage);
    s.autoSize = store.readBool(section, K::AutoSize, s.autoSize);
    s.useBkBmp = store.readBool(section, K::UseBkBmp, s.useBkBmp);
    s.useBkDesk = store.readBool(section, K::UseBkDesk, s.useBkDesk);
    s.useDirPic = store.readBool(section, K::UseDirPic, s.useDirPic);
    s.dirPic = store.readString(section, K::DirPic, s.dirPic);
    s.bkBmp = store.readString(section, K::BkBmp, s.bkBmp);
    return s;
}

void WriteDialogSettings(IniStore& store, const DialogSettings& s)
{
    namespace K = SettingsKeys;
    const auto section = K::Section;
    // Fractions of a second do not survive a read and a write: 7999 comes back as 7000.
    store.writeInteger(section, K::TxTimer, s.timerSeconds * 1000);
    store.writeInteger(section, K::TxDelay, s.delay);
    store.writeInteger(section, K::TxStep, s.step);
    store.writeInteger(section, K::BkColor, s.bkColor);
    store.writeBool(section, K::TxRandomStyle, s.randomStyle);
    store.writeBool(section, K::TxClearOldImage, s.clearOldImage);
    store.writeBool(section, K::AutoSize, s.autoSize);
    store.writeBool(section, K::UseBkBmp, s.useBkBmp);
    store.writeBool(section, K::UseBkDesk, s.useBkDesk);
    store.writeBool(section, K::UseDirPic, s.useDirPic);
    store.writeString(section, K::DirPic, s.dirPic);
    store.writeString(section, K::BkBmp, s.bkBmp);
}

} // namespace vistrel
