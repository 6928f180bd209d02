#pragma once

#include "tools/pack/PictureCheck.h"

#include <string>
#include <vector>

namespace vistrel {

struct PackRequest {
    std::string output;
    std::string program;                // the program to copy
    std::string titleUtf8;
    std::string aboutFile;              // the about text, UTF-8; empty: none
    std::string background;             // empty: the first picture serves
    bool extractLocked = false;
    std::vector<std::string> pictures;  // the slideshow, at least one
};

// Writes `output`: the program without any archive it carries, then a new archive
// (record 0 the background, records 1.. the pictures) laid out behind its directory in
// record order. The input files are checked first (CheckInputFiles), then every
// picture is decoded as the show would (CheckPictures, which reports the progress);
// only then is the file written, under a temporary name renamed at the end (a symbolic
// link at `output` is followed; a file replaced keeps its mode, a new one gets the
// program's). On any failure PackError or FileError is raised, naming the file at
// fault, and `output` is left as it was.
void PackBundle(const PackRequest& request, const PackProgress& progress = {});

} // namespace vistrel
