#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

// When a photo was taken, as its camera wrote it (local time, no zone).
struct PhotoDate {
    int year = 0;
    int month = 0; // 1 .. 12
    int day = 0;   // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const PhotoDate&, const PhotoDate&) = default;
    friend auto operator<=>(const PhotoDate&, const PhotoDate&) = default;
};

// Where it was taken, in degrees: north and east positive.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
};

// What a photo says about itself for its caption and its place in the order: the EXIF
// DateTimeOriginal, ImageDescription and GPS position and the JPEG comment. Text is as
// the file has it (bounded in length, not yet made safe to draw).
struct PhotoDetails {
    std::optional<PhotoDate> taken;
    std::string description; // ImageDescription
    std::string comment;     // the first JPEG comment (COM)
    std::optional<GeoPosition> position;

    // The description if it is real text, else the comment if that is: not blank and
    // not one of the placeholders cameras and encoders write ("OLYMPUS DIGITAL CAMERA",
    // "CREATOR: gd-jpeg ..."). Empty when neither is.
    std::string describingText() const;
};

// Only this much of a file's start is looked at: cameras put the EXIF block first.
inline constexpr std::size_t kPhotoDetailsWindow = 64 * 1024;
// The most of a description or comment kept.
inline constexpr std::size_t kPhotoTextLimit = 4096;

// The details of a photo from the first kPhotoDetailsWindow bytes of `file`: a JPEG's
// segments, or the EXIF block of a PNG, WebP, HEIF or TIFF file; nothing for other data. Never reads outside `file` and never throws on damaged or hostile blocks:
// what cannot be read is left out.
PhotoDetails readPhotoDetails(std::span<const std::uint8_t> file);

// An APP1 segment (marker and length included) carrying just `details`' date, its
// description and its position, for a JPEG written anew; empty when there is none of
// them. The comment is not in it (a JPEG keeps that in a segment of its own).
std::vector<std::uint8_t> exifSegmentFor(const PhotoDetails& details);

} // namespace vistrel
