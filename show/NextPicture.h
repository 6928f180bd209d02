#pragma once

#include "platform/raster/Picture.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// The picture the show takes next, and the error texts of the pictures it passed over
// on the way there.
struct NextPicture {
    std::optional<Picture> picture; // nothing when none would load
    std::vector<std::string> failures;
};

// One message for the user naming every failure, the first few in full.
std::string FailureReport(const std::vector<std::string>& failures);

} // namespace vistrel
