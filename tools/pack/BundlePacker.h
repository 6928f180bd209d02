#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vistrel {

struct PackRequest {
    std::string output;
    std::string program;                // the program to copy
    std::string titleUtf8;
    std::string aboutUtf8;
    std::string background;             // empty: the first picture serves
    bool extractLocked = false;
    std::vector<std::string> pictures;  // the slideshow, at least one
};

// Called after each picture is written: (pictures written, pictures in all).
using PackProgress = std::function<void(std::size_t done, std::size_t total)>;

// Writes `output`: the program without any archive it carries, then a new archive
// (record 0 the background, records 1.. the pictures) laid out behind its directory in
// record order. Every picture must be a JPEG stream by content. The file is written
// under a temporary name and renamed at the end (a symbolic link at `output` is
// followed; a file replaced keeps its mode, a new one gets the program's); on any
// failure PackError or FileError is raised, naming the file at fault, and `output` is
// left as it was.
void PackBundle(const PackRequest& request, const PackProgress& progress = {});

} // namespace vistrel
