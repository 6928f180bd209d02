#pragma once

#include <string>

namespace vistrel {

// Where this user's files of the program live. Each path ends in "/". None of them is
// created here; the code that writes into a folder creates it when needed.

// Stands in for the Windows folder: $XDG_DATA_HOME/vistrel/, by default
// ~/.local/share/vistrel/.
std::string WindowsFolder();

// The folder the viewer writes the pictures out to: ~/PicTemp/.
std::string PictureExtractFolder();

// $XDG_CONFIG_HOME/vistrel/, by default ~/.config/vistrel/.
std::string ConfigFolder();

} // namespace vistrel
