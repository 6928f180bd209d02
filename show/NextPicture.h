#pragma once

#include "platform/files/Message.h"
#include "platform/raster/Picture.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// The picture the show takes next, and why each picture it passed over on the way
// there did not load.
struct NextPicture {
    std::optional<Picture> picture; // nothing when none would load
    std::vector<Message> failures;
};

// One message for the user naming every failure (texts in the language `translation`
// gives), the first few in full.
std::string FailureReport(const std::vector<std::string>& failures, const Translation& translation);

} // namespace vistrel
