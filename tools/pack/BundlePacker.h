#pragma once

#include "tools/pack/PictureCheck.h"

#include <string>
#include <vector>

namespace vistrel {

struct PackRequest {
    std::string output;
    std::string program;                // the program to copy; empty: the archive alone
    std::string titleUtf8;
    std::string aboutFile;              // the about text, UTF-8; empty: none
    std::string background;             // empty: the first picture serves
    bool extractLocked = false;
    std::vector<std::string> pictures;  // the slideshow, at least one
    StoreOptions store;
};

// Writes `output`: the program without any archive it carries (nothing without a
// program: a bare archive file), then a new archive (record 0 the background, records
// 1.. the pictures) laid out behind its directory in record order. The input files are
// checked first (CheckInputFiles); every picture is stored as the show can decode it
// (CheckPictures, which reports the progress) and written as it comes, under a
// temporary name renamed at the end (a symbolic link at `output` is followed; a file
// replaced keeps its mode, a new one gets the program's, a bare archive 0644). On any
// failure PackError or FileError is raised, naming the file at fault, and `output` is
// left as it was.
void PackBundle(const PackRequest& request, const PackProgress& progress = {});

} // namespace vistrel
