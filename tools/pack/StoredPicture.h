#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel {

// How pictures go into a bundle: none larger than maxWidth x maxHeight (0 x 0: any size
// the show takes), and the JPEG quality of those that are encoded anew.
struct StoreOptions {
    int maxWidth = 0;
    int maxHeight = 0;
    int quality = 90;

    bool limitsSize() const { return maxWidth > 0 && maxHeight > 0; }
};

// What the archive holds for one picture file: a JPEG the show decodes as it is.
struct StoredPicture {
    std::vector<std::uint8_t> jpeg;
};

// Reads the picture file at `path` and makes what the archive stores of it: the file
// byte for byte when it is a JPEG the show shows as it is (upright, in sRGB, within the
// size asked for); otherwise the picture turned upright, in sRGB, laid over black,
// shrunk to fit and encoded as JPEG (ConvertPicture). Either way the show's own decoder
// reads the result within its limits. Raises PackError naming the file and the reason.
StoredPicture StorePicture(const std::string& path, const StoreOptions& options);

} // namespace vistrel
