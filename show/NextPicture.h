#pragma once

#include "archive/ArchiveReader.h"
#include "platform/raster/Picture.h"
#include "show/PictureFolder.h"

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

// The archive's next picture that loads. Records that fail are passed over (the cursor
// moves past them), at most one pass through the archive: each failing record is
// reported once per pass, and an archive whose pictures all fail gives nothing.
NextPicture LoadNextPicture(TArchiveReader& archive);

// The folder's next picture that loads. A file that fails is dropped from the folder,
// so it is reported once and never drawn again; when all have failed, nothing.
NextPicture LoadNextPicture(PictureFolder& folder);

// One message for the user naming every failure, the first few in full.
std::string FailureReport(const std::vector<std::string>& failures);

} // namespace vistrel
