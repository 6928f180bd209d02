#pragma once

#include "platform/raster/PhotoDetails.h"
#include "settings/PhotoOptions.h"

#include <string>
#include <vector>

namespace vistrel {

// What a caption may tell of a picture besides what the photo says of itself: its file
// (relative to the current directory; empty for a bundle's picture) and the bundle's
// title (empty for a folder's).
struct CaptionSubject {
    std::string path;
    std::string title;
};

// The date as the user's LC_TIME writes a long date: a four-digit year and the month's
// name where the locale has one ("14 July 2021", "July 14, 2021", year-month-day in Chinese); in
// the C locale ISO 8601, "2021-07-14".
std::string formatPhotoDate(const PhotoDate& date);

// "46.5197° N, 6.6323° W".
std::string formatPosition(const GeoPosition& position);

// The caption's text: the fields asked for, in their order, those with nothing to say
// left out, joined by " · "; empty when none is left. `details` are the photo's own.
std::string captionText(const std::vector<CaptionField>& fields, const PhotoDetails& details,
                        const CaptionSubject& subject);

// Whether the fields need what the photo says of itself (its EXIF block).
bool needsPhotoDetails(const std::vector<CaptionField>& fields);

} // namespace vistrel
