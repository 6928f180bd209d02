#include "settings/ShowSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/ShowOverrides.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"

#include <ostream>

namespace vistrel {

ShowSettings ReadShowSettings(const IniStore& store, std::int32_t designedStyle, ProgramKind kind)
{
    namespace K = SettingsKeys;
    const auto section = K::Section;
    ShowSettings s;
    s.txStyle = designedStyle;
    s.dirRecursive = s.dirShuffle = kind == ProgramKind::Installed;
    s.useBkBmp = store.readBool(section, K::UseBkBmp, s.useBkBmp);
    if (s.useBkBmp) {
        s.useBkDesk = store.readBool(section, K::UseBkDesk, s.useBkDesk);
        if (!s.useBkDesk)
            s.bkBmp = store.readString(section, K::BkBmp, s.bkBmp);
    }
    s.txTimer = store.readInteger(section, K::TxTimer, s.txTimer);
    s.txStyle = store.readInteger(section, K::TxStyle, s.txStyle);
    s.txStep = store.readInteger(section, K::TxStep, s.txStep);
    s.txDelay = store.readInteger(section, K::TxDelay, s.txDelay);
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
    if (s.fixedStyle)
        out << "; every transition in style " << int(*s.fixedStyle) << '\n';
}

int RunPrintSettings(std::ostream& out, const ShowOverrides& overrides)
{
    const ProgramKind kind = IsInstalledProgram(ProgramPath()) ? ProgramKind::Installed : ProgramKind::Bundle;
    ShowSettings settings = ReadShowSettings(IniFile(SettingsPath()).load(), 0, kind);
    overrides.applyTo(settings);
    PrintShowSettings(out, settings);
    return 0;
}

} // namespace vistrel
