/*
 * Builds the show's settings in layers and prints the result. ShowDefaults gives the base,
 * ReadShowSettings lays the file's values over it, and command line overrides come last. Numbers
 * outside their range are clamped and noted, while a photo key with an unknown name or a bad
 * MaxCrop keeps what the settings held. ReadPhotoKeys is separate so that the settings dialog can
 * read the photo keys by the same rules.
 */
#include "settings/ShowSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/ShowOverrides.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"

#include <ostream>

namespace vistrel {

namespace {

// A value of the names a key takes; the default for anything else, as for numbers.
template <typename Parse, typename Value>
Value readName(const IniStore& store, std::string_view key, Parse parse, Value fallback)
{
    // The empty fallback is no valid name, so a missing key and an unknown name both end in the
    // caller's fallback.
    const std::string text = store.readString(SettingsKeys::Section, key, "");
    return parse(text).value_or(fallback);
}

} // namespace

// A value outside MaxCrop's range is a mistake, not a wish for the nearest: the default.
void ReadPhotoKeys(const IniStore& store, ShowSettings& s)
{
    namespace K = SettingsKeys;
    // An unknown field name keeps the caption that s holds, but blank text parses as an empty list
    // and so means no caption.
    s.caption = parseCaptionFields(store.readString(K::Section, K::Caption, "")).value_or(s.caption);
    s.captionPosition = readName(store, K::CaptionPosition, parseCaptionPosition, s.captionPosition);
    s.fill = readName(store, K::Fill, parseFillMode, s.fill);
    const std::int32_t maxCrop = store.readInteger(K::Section, K::MaxCrop, s.maxCrop);
    // With a default of 15, a file value of 140 leaves 15 here, where clamping would give 100.
    if (SettingRanges::MaxCrop.contains(maxCrop))
        s.maxCrop = maxCrop;
    s.pairPortraits = store.readBool(K::Section, K::PairPortraits, s.pairPortraits);
    // Assigned only when the name is known, so that order can stay unset and leave the choice to
    // dirShuffle.
    if (const auto order = parsePictureOrder(store.readString(K::Section, K::Order, "")))
        s.order = order;
    s.samePicture = store.readBool(K::Section, K::SamePicture, s.samePicture);
}

ShowSettings ShowDefaults(bool installedProgram)
{
    ShowSettings defaults;
    // For a program that is not installed, this and the folder flags equal the struct's own
    // defaults.
    defaults.autoSize = installedProgram;
    // Its pictures folder is shown all of it and shuffled; a folder the user names in
    // the settings dialog, which has no control for either, is shown the same way.
    defaults.dirRecursive = defaults.dirShuffle = installedProgram;
    return defaults;
}

ShowSettings ReadShowSettings(const IniStore& store, ShowSettings defaults)
{
    namespace K = SettingsKeys;
    namespace R = SettingRanges;
    const auto section = K::Section;
    ShowSettings s = std::move(defaults);
    // Reads a number and forces it into its range, keeping a note if that changed it. TxStep=250
    // with the range 1 to 100 returns 100 and notes 250 as the file's value.
    auto integer = [&](std::string_view key, std::int32_t fallback, IntegerRange range) {
        const std::int32_t value = store.readInteger(section, key, fallback);
        const std::int32_t used = range.clamp(value);
        if (used != value)
            s.clamped.push_back({key, value, used, range});
        return used;
    };
    s.useBkBmp = store.readBool(section, K::UseBkBmp, s.useBkBmp);
    // Both flags are on by default, so BkBmp is read only when the file turns UseBkDesk off and
    // leaves UseBkBmp on.
    if (s.useBkBmp) {
        s.useBkDesk = store.readBool(section, K::UseBkDesk, s.useBkDesk);
        if (!s.useBkDesk)
            s.bkBmp = store.readString(section, K::BkBmp, s.bkBmp);
    }
    // The order of these four calls is also the order of the notes in clamped.
    s.txTimer = integer(K::TxTimer, s.txTimer, R::TxTimer);
    s.txStyle = integer(K::TxStyle, s.txStyle, R::TxStyle);
    s.txStep = integer(K::TxStep, s.txStep, R::TxStep);
    s.txDelay = integer(K::TxDelay, s.txDelay, R::TxDelay);
    s.txRandomStyle = store.readBool(section, K::TxRandomStyle, s.txRandomStyle);
    s.txTurnStyle = store.readBool(section, K::TxTurnStyle, s.txTurnStyle);
    s.txClearOldImage = store.readBool(section, K::TxClearOldImage, s.txClearOldImage);
    s.autoSize = store.readBool(section, K::AutoSize, s.autoSize);
    // Read without a range, so any integer from the file is kept and never noted.
    s.bkColor = store.readInteger(section, K::BkColor, s.bkColor);
    s.useDirPic = store.readBool(section, K::UseDirPic, s.useDirPic);
    // Without a folder show these three keep their defaults, even if the file has the keys.
    if (s.useDirPic) {
        s.dirPic = store.readString(section, K::DirPic, s.dirPic);
        s.dirRecursive = store.readBool(section, K::DirRecursive, s.dirRecursive);
        s.dirShuffle = store.readBool(section, K::DirShuffle, s.dirShuffle);
    }
    ReadPhotoKeys(store, s);
    return s;
}

void PrintShowSettings(std::ostream& out, const ShowSettings& s)
{
    namespace K = SettingsKeys;
    auto line = [&out](std::string_view key, const auto& value) {
        out << key << '=' << value << '\n';
    };
    // Turns a flag into an integer, so it prints as 1 or 0 even on a stream set to boolalpha.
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
    line(K::Caption, captionFieldsText(s.caption));
    line(K::CaptionPosition, nameOf(s.captionPosition));
    line(K::Fill, nameOf(s.fill));
    line(K::MaxCrop, s.maxCrop);
    line(K::PairPortraits, flag(s.pairPortraits));
    // Prints the order in effect: with Order unset and DirShuffle=1 the line is Order=shuffle.
    line(K::Order, nameOf(s.pictureOrder()));
    line(K::SamePicture, flag(s.samePicture));
    // Remarks start with a semicolon, which sets them apart from the key lines, as in ";
    // TxStep=250 in the file is outside 1 to 100: read as 100".
    for (const ClampedKey& c : s.clamped)
        out << "; " << c.key << '=' << c.fileValue << " in the file is outside " << c.range.low << " to "
            << c.range.high << ": read as " << c.used << '\n';
    if (!s.autoSize && (s.fill != FillMode::Letterbox || s.pairPortraits))
        out << "; AutoSize is off: pictures are shown at their own size, so Fill and PairPortraits do nothing\n";
    // Without the conversion to int, the 8-bit value would print as a character: 65 as "A".
    if (s.fixedStyle)
        out << "; every transition in style " << int(*s.fixedStyle) << '\n';
}

int RunPrintSettings(std::ostream& out, const ShowOverrides& overrides)
{
    const std::string program = ProgramPath();
    // The same program path picks both the settings file and the defaults beneath it.
    ShowSettings settings = ReadShowSettings(IniFile(SettingsPathFor(program)).load(),
                                             ShowDefaults(IsInstalledProgram(program)));
    // Must follow the read, or the file's values would replace the overrides. Values set here are
    // not clamped, and the notes in clamped still tell of the file.
    overrides.applyTo(settings);
    PrintShowSettings(out, settings);
    return 0;
}

} // namespace vistrel
