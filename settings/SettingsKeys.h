/*
 * Holds the names of the settings file's section and keys as compile-time views, shared by the
 * code that reads, writes and prints settings so that the spelling agrees. The views refer to
 * literals, so a ClampedKey may keep one after the read. Changing a text here means that values
 * stored under the old key are no longer found.
 */
#pragma once

#include <string_view>

namespace vistrel::SettingsKeys {

// The one section of the settings file and its keys, named once.
inline constexpr std::string_view Section = "Setup";

inline constexpr std::string_view TxTimer = "TxTimer";
inline constexpr std::string_view TxStyle = "TxStyle";
inline constexpr std::string_view TxStep = "TxStep";
inline constexpr std::string_view TxDelay = "TxDelay";
inline constexpr std::string_view TxRandomStyle = "TxRandomStyle";
inline constexpr std::string_view TxTurnStyle = "TxTurnStyle";
inline constexpr std::string_view TxClearOldImage = "TxClearOldImage";
inline constexpr std::string_view AutoSize = "AutoSize";
inline constexpr std::string_view BkColor = "BkColor";
inline constexpr std::string_view UseBkBmp = "UseBkBmp";
inline constexpr std::string_view UseBkDesk = "UseBkDesk";
inline constexpr std::string_view BkBmp = "BkBmp";
inline constexpr std::string_view UseDirPic = "UseDirPic";
inline constexpr std::string_view DirPic = "DirPic";
// ReadShowSettings asks for this key and DirShuffle only with UseDirPic on, ReadPhotoSettings in
// either case.
inline constexpr std::string_view DirRecursive = "DirRecursive";
inline constexpr std::string_view DirShuffle = "DirShuffle";
inline constexpr std::string_view Caption = "Caption";
// An enumeration in vistrel has this name too, so users qualify the keys through an alias.
inline constexpr std::string_view CaptionPosition = "CaptionPosition";
inline constexpr std::string_view Fill = "Fill";
inline constexpr std::string_view MaxCrop = "MaxCrop";
inline constexpr std::string_view PairPortraits = "PairPortraits";
inline constexpr std::string_view Order = "Order";
inline constexpr std::string_view SamePicture = "SamePicture";
inline constexpr std::string_view IdleAfter = "IdleAfter";

} // namespace vistrel::SettingsKeys
