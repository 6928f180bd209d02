#include "settings/ShowSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/ShowOverrides.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"

#include <ostream>

namespace vistrel {

ShowSettings ShowDefaults(bool installedProgram)
{
    ShowSettings defaults;
    defaults.autoSize = installedProgram;
    return defaults;
}

ShowSettings ReadShowSettings(const IniStore& store, ShowSettings defaults)
{
    namespace K = SettingsKeys;
    namespace R = SettingRanges;
    const auto section = K::Section;
    ShowSettings s = std::move(defaults);
    auto integer = [&](std::string_view key, std::int32_t fallback, IntegerRange range) {
        const std::int32_t value = store.readInteger(section, key, fallback);
        const std::int32_t used = range.clamp(value);
        if (used != value)
            s.clamped.push_back({key, value, used, range});
        return used;
    };
    s.useBkBmp = store.readBool(section, K::UseBkBmp, s.useBkBmp);
    if (s.useBkBmp) {
        s.useBkDesk = store.readBool(section, K::UseBkDesk, s.useBkDesk);
        if (!s.useBkDesk)
            s.bkBmp = store.readString(section, K::BkBmp, s.bkBmp);
    }
    s.txTimer = integer(K::TxTimer, s.txTimer, R::TxTimer);
    s.txStyle = integer(K::TxStyle, s.txStyle, R::TxStyle);
    s.txStep = integer(K::TxStep, s.txStep, R::TxStep);
    s.txDelay = integer(K::TxDelay, s.txDelay, R::TxDelay);
    s.txRandomStyle = store.readBool(section, K::TxRandomStyle, s.txRandomStyle);
    s.txTurnStyle = store.readBool(section, K::TxTurnStyle, s.txTurnStyle);
    s.txClearOldImage = store.readBool(section, K::TxClearOldImage, s.txClearOldImage);
    s.autoSize = store.readBool(section, K::AutoSize, s.autoSize);
    s.bkColor = store.readInteger(section, K::BkColor, s.bkColor);
    s.useDirPic = store.readBool(section, K::UseDirPic, s.useDirPic);
    if (s.useDirPic) {
        s.dirPic = store.readString(section, K::DirPic, s.dirPic);
        s.dirRecursive = store.readBool(section, K::DirRecursive, s.dirRecursive);
        s.dirShuffle = store.readBool(section, K::DirShuffle, s.dirShuffle);
    }
    return s;
}

void PrintShowSettings(std::ostream& out, const ShowSettings& s)
{
    namespace K = SettingsKeys;
    auto line = [&out](std::string_view key, const auto& value) {
        out << key << '=' << value << '\n';
    };
    auto flag = [](bool value) { return value ? 1 : 0; };
    line(K::UseBkBmp, flag(s.useBkBmp));
    line(K::UseBkDesk, flag(s.useBkDesk));
    line(K::BkBmp, s.bkBmp);
    line(K::TxTimer, s.txTimer);
    line(K::TxStyle, s.txStyle);
    line(K::TxStep, s.txStep);
    line(K::TxDelay, s.txDelay);
    line(K::TxRandomStyle, flag(s.txRandomStyle));
    line(K::TxTurnStyle, flag(s.txTurnStyle));
    line(K::TxClearOldImage, flag(s.txClearOldImage));
    line(K::AutoSize, flag(s.autoSize));
    line(K::BkColor, s.bkColor);
    line(K::UseDirPic, flag(s.useDirPic));
    line(K::DirPic, s.dirPic);
    if (s.useDirPic) {
        line(K::DirRecursive, flag(s.dirRecursive));
        line(K::DirShuffle, flag(s.dirShuffle));
    }
    for (const ClampedKey& c : s.clamped)
        out << "; " << c.key << '=' << c.fileValue << " in the file is outside " << c.range.low << " to "
            << c.range.high << ": read as " << c.used << '\n';
    if (s.fixedStyle)
        out << "; every transition in style " << int(*s.fixedStyle) << '\n';
}

int RunPrintSettings(std::ostream& out, const ShowOverrides& overrides)
{
    const std::string program = ProgramPath();
    ShowSettings settings = ReadShowSettings(IniFile(SettingsPathFor(program)).load(),
                                             ShowDefaults(IsInstalledProgram(program)));
    overrides.applyTo(settings);
    PrintShowSettings(out, settings);
    return 0;
}

} // namespace vistrel
