#pragma once

#include <string>

namespace vistrel {

// Folder services of the process: the current directory and folder listings.
class Folder {
public:
    static std::string current();
    // Makes `path` the current directory (relative to the current one); false when
    // that fails, leaving the current directory as it was.
    static bool enter(const std::string& path);
    // Creates the folder that is to hold `file`, with its parents, where missing.
    // Raises FileError naming the folder when that fails.
    static void createFor(const std::string& file);
    // Whether the name's extension, from its last "." on and upper-cased (ASCII only),
    // names a picture format the show reads: JPEG (.JPG .JPEG .JPE), BMP, PNG, WebP,
    // GIF, TIFF (.TIF .TIFF) or HEIF (.HEIC .HEIF).
    static bool isPictureName(const std::string& name);
};

} // namespace vistrel
