#pragma once

#include <string>
#include <vector>

namespace vistrel {

// The pictures to pack for the command line's PICTURE arguments, in their order: a file
// as it is, a folder as the pictures the folder show takes from it (FolderScan: a
// picture's name by Folder::isPictureName, hidden files and folders left out, subfolders
// only with `recursive`), sorted byte for byte by name, the folder's own pictures before
// those of its subfolders. Raises PackError naming a folder that cannot be read or holds
// no pictures.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& arguments, bool recursive);

} // namespace vistrel
