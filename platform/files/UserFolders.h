#pragma once

#include <string>

namespace vistrel {

// Where this user's files of the program live. Each path ends in "/". None of them is
// created here; the code that writes into a folder creates it when needed.

// $HOME; when it is unset or empty (hosts may start a saver with a stripped
// environment), the home folder of the password database; "/" without either.
std::string HomeFolder();

// Stands in for the Windows folder: $XDG_DATA_HOME/vistrel/, by default
// ~/.local/share/vistrel/.
std::string WindowsFolder();

// The folder the viewer writes the pictures out to: ~/PicTemp/.
std::string PictureExtractFolder();

// $XDG_CONFIG_HOME/vistrel/, by default ~/.config/vistrel/.
std::string ConfigFolder();
// $XDG_CACHE_HOME/vistrel/, by default ~/.cache/vistrel/: what can be made again.
std::string CacheFolder();

// Where the desktop looks for what to start at login: $XDG_CONFIG_HOME/autostart/, by
// default ~/.config/autostart/.
std::string AutostartFolder();

// The user's pictures folder as `program` PICTURES (xdg-user-dir) answers it, without
// a trailing "/"; empty when that fails, answers nothing absolute, or answers the home
// folder itself (what it says when no pictures folder is configured).
std::string UserPicturesFolder(const std::string& program = "xdg-user-dir");

} // namespace vistrel
