#pragma once

#include "platform/raster/Random.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// The picture files of a folder (".JPG" and ".BMP" in any case), listed once, and a
// random pick among them that never gives the same file twice in a row when there
// are two or more.
class PictureFolder {
public:
    // The picks draw from `random`, which must outlive the folder.
    explicit PictureFolder(Random& random) : random_(random) {}

    // Makes `folder` the current directory (relative to the current one) and lists its
    // pictures. A folder that cannot be entered leaves the list empty.
    void scan(const std::string& folder);

    const std::vector<std::string>& files() const { return files_; }

    // The name (in the current directory) of the next picture to show, or nothing
    // when the folder holds none.
    std::optional<std::string> pickNext();

    // Leaves the file `name` out of the draws from now on (it failed to load).
    void drop(const std::string& name);

private:
    Random& random_;
    std::vector<std::string> files_;
    std::string lastFileName_;
};

} // namespace vistrel
