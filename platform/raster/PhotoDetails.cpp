/*
 * Turns the metadata of a photo into a PhotoDetails and builds a JPEG EXIF segment back from one.
 * When reading, a JPEG's segments are walked up to its picture data, while the EXIF block of
 * another file is found by exifBlockIn and wrapped as a JPEG would hold it; both ways end in
 * readExif, where libexif parses the block. When writing, libexif is not used: small helpers
 * encode directory entries and a byte buffer lays them out as little-endian TIFF. Bad or missing
 * values leave their field unset instead of failing the whole read.
 */
#include "platform/raster/PhotoDetails.h"

#include "platform/raster/ExifBlock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include <libexif/exif-data.h>
#include <libexif/exif-tag.h>

namespace vistrel {

namespace {

// The six bytes that open an EXIF payload in an APP1 segment. They tell it from other APP1
// payloads on reading, and are put before the TIFF bytes both for libexif and for the segment that
// is written.
constexpr std::uint8_t kExifId[] = {'E', 'x', 'i', 'f', 0, 0};

using ExifPointer = std::unique_ptr<ExifData, decltype(&exif_data_unref)>;

constexpr auto kFixUpEntries = ExifDataOption(1 << 1);

// Text bytes up to the first NUL, at most kPhotoTextLimit of them.
std::string boundedText(const std::uint8_t* data, std::size_t size)
{
    const std::size_t length = std::min(size, kPhotoTextLimit);
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, length));
    return std::string(reinterpret_cast<const char*>(data), end ? std::size_t(end - data) : length);
}

std::string asciiEntry(ExifContent* content, ExifTag tag)
{
    // A null `content` counts as an entry that is not there, so callers can pass a directory
    // pointer unchecked.
    const ExifEntry* entry = content ? exif_content_get_entry(content, tag) : nullptr;
    // Text stored as UNDEFINED is taken as well as ASCII; numeric formats are refused, as their
    // bytes are not characters.
    if (!entry || !entry->data || (entry->format != EXIF_FORMAT_ASCII && entry->format != EXIF_FORMAT_UNDEFINED))
        return {};
    return boundedText(entry->data, entry->size);
}

// Two or more digits at `at` as a number; -1 when they are not digits.
int digits(std::string_view text, std::size_t at, std::size_t count)
{
    // Text that ends too early gives -1 as well, which lets parseDate ask for fixed columns
    // without checking the length first.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY:MM:DD HH:MM:SS" as EXIF writes it (some writers use '-' in the date); the time
// may be missing. Blank or zeroed dates are none.
std::optional<PhotoDate> parseDate(std::string_view text)
{
    PhotoDate date;
    // Only the digit columns are read, never the separators, which is how both ':' and '-' pass.
    // "0000:00:00 00:00:00" gives year 0 and fails the check below, as does the -1 of blank text.
    date.year = digits(text, 0, 4);
    date.month = digits(text, 5, 2);
    date.day = digits(text, 8, 2);
    if (date.year < 1800 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        return std::nullopt;
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // The time is taken whole or not at all: with "2021:05:04" alone, each part is -1 and the date
    // is kept without it. Second 60 is let through for leap seconds.
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 61) {
        date.hour = hour;
        date.minute = minute;
        date.second = second;
    }
    return date;
}

// Degrees from three rationals (degrees, minutes, seconds), signed by `ref`.
std::optional<double> coordinate(ExifContent* gps, ExifTag valueTag, ExifTag refTag, ExifByteOrder order,
                                 double limit)
{
    const ExifEntry* value = exif_content_get_entry(gps, valueTag);
    // Three rationals of 8 bytes each (numerator, then denominator) make the 24 bytes that the
    // loop below reads.
    if (!value || !value->data || value->format != EXIF_FORMAT_RATIONAL || value->components < 3 || value->size < 24)
        return std::nullopt;
    double degrees = 0, unit = 1;
    // `unit` runs through 1, 60 and 3600, so 48, 51 and 30 add up to 48 + 51/60 + 30/3600 =
    // 48.8583 degrees.
    for (int i = 0; i < 3; ++i, unit *= 60) {
        const ExifRational part = exif_get_rational(value->data + 8 * i, order);
        if (part.denominator == 0)
            return std::nullopt;
        degrees += double(part.numerator) / part.denominator / unit;
    }
    if (!(degrees <= limit))
        return std::nullopt;
    // asciiEntry cuts at the NUL, so a stored "N" with its terminator compares equal. Without a
    // known letter the sign would be a guess, so there is no coordinate then.
    const std::string ref = asciiEntry(gps, refTag);
    const bool negative = ref == "S" || ref == "W";
    if (!negative && ref != "N" && ref != "E")
        return std::nullopt;
    return negative ? -degrees : degrees;
}

// `segment` must begin with kExifId, as libexif expects of a JPEG segment's payload. The texts are
// copied into `details`, so nothing there refers to the libexif data freed on return.
void readExif(std::span<const std::uint8_t> segment, PhotoDetails& details)
{
    const ExifPointer exif(exif_data_new(), exif_data_unref);
    if (!exif)
        return;
    // As the file has it: libexif's fix-up option (bit 1 of its options) would add
    // entries with made-up values, a date among them, and drop others.
    exif_data_unset_option(exif.get(), kFixUpEntries);
    // Loading comes after the option is cleared because libexif applies its fix-ups while it
    // loads.
    exif_data_load_data(exif.get(), segment.data(), unsigned(segment.size()));
    details.taken = parseDate(asciiEntry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL));
    details.description = asciiEntry(exif->ifd[EXIF_IFD_0], EXIF_TAG_IMAGE_DESCRIPTION);
    if (ExifContent* gps = exif->ifd[EXIF_IFD_GPS]) {
        const ExifByteOrder order = exif_data_get_byte_order(exif.get());
        const auto latitude = coordinate(gps, ExifTag(EXIF_TAG_GPS_LATITUDE), ExifTag(EXIF_TAG_GPS_LATITUDE_REF), order, 90);
        const auto longitude =
            coordinate(gps, ExifTag(EXIF_TAG_GPS_LONGITUDE), ExifTag(EXIF_TAG_GPS_LONGITUDE_REF), order, 180);
        // One coordinate without the other is no place, so the position is set only when both were
        // read.
        if (latitude && longitude)
            details.position = GeoPosition{*latitude, *longitude};
    }
}

std::string trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size check must come first: std::equal takes its length from `prefix` and would
    // otherwise read past the end of a shorter `text`.
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// What cameras and encoders write where a person writes a description.
bool isPlaceholder(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> kWhole = {
        "OLYMPUS DIGITAL CAMERA", "SONY DSC", "DIGITAL CAMERA", "SAMSUNG CAMERA PICTURES",
        "KODAK Digital Still Camera", "default", "Untitled"};
    static constexpr std::array<std::string_view, 6> kPrefixes = {
        "CREATOR:", "Created with", "File written by", "LEAD Technologies", "AppleMark", "Intel(R) JPEG"};
    // Equal size plus a matching prefix means equality without regard to case: "UNTITLED" is a
    // placeholder, "Untitled sketch" is not. The entries of kPrefixes match whatever follows them.
    for (std::string_view whole : kWhole)
        if (text.size() == whole.size() && startsWithNoCase(text, whole))
            return true;
    for (std::string_view prefix : kPrefixes)
        if (startsWithNoCase(text, prefix))
            return true;
    return false;
}

bool isRealText(std::string_view text)
{
    // Bytes from 0x80 up count as letters, so UTF-8 text in any script passes, while a row of
    // dashes or dots does not.
    const bool hasWord = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) || byte >= 0x80;
    });
    return hasWord && !isPlaceholder(text);
}

// Writes the little-endian TIFF structure of exifSegmentFor.
class TiffWriter {
public:
    void put16(unsigned v) { bytes_.insert(bytes_.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void put32(std::uint32_t v)
    {
        put16(v & 0xFFFF);
        put16(v >> 16);
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::uint32_t size() const { return std::uint32_t(bytes_.size()); }
    // Overwrites four bytes already written, so `at` + 4 must not exceed size(). It fills in
    // pointers to directories whose place was not yet known.
    void set32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = std::uint8_t(v >> (8 * i));
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// One directory entry; values of more than four bytes go to `data` (placed right after
// the directory), the others inline.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    // Counts values of `type`, not bytes: three rationals have count 3 and 24 bytes of value.
    std::uint32_t count;
    std::vector<std::uint8_t> value;
};

TiffEntry asciiTiffEntry(std::uint16_t tag, std::string_view text)
{
    std::vector<std::uint8_t> value(text.begin(), text.end());
    // TIFF counts the closing NUL, so "N" has count 2 and fits inline, while a 19-character date
    // has count 20 and goes to the data area.
    value.push_back(0);
    return {tag, 2, std::uint32_t(value.size()), std::move(value)};
}

TiffEntry rationalsTiffEntry(std::uint16_t tag, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> parts)
{
    std::vector<std::uint8_t> value;
    for (const auto& [num, den] : parts)
        for (std::uint32_t v : {num, den})
            for (int i = 0; i < 4; ++i)
                value.push_back(std::uint8_t(v >> (8 * i)));
    return {tag, 5, std::uint32_t(parts.size()), std::move(value)};
}

TiffEntry longTiffEntry(std::uint16_t tag, std::uint32_t v)
{
    return {tag, 4, 1, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

// Writes a directory at the writer's end; returns where each entry's inline value is,
// so that pointers to later directories can be filled in.
std::vector<std::size_t> writeDirectory(TiffWriter& out, const std::vector<TiffEntry>& entries)
{
    const std::uint32_t start = out.size();
    // The data area follows the entry count (2 bytes), the 12-byte entries and the next-directory
    // offset (4 bytes). Two entries at offset 8 put it at 8 + 2 + 24 + 4 = 38.
    std::uint32_t data = start + 2 + 12 * std::uint32_t(entries.size()) + 4;
    std::vector<std::size_t> inlineAt;
    out.put16(unsigned(entries.size()));
    for (const TiffEntry& e : entries) {
        out.put16(e.tag);
        out.put16(e.type);
        out.put32(e.count);
        inlineAt.push_back(out.size());
        if (e.value.size() <= 4) {
            std::vector<std::uint8_t> padded = e.value;
            padded.resize(4);
            out.bytes().insert(out.bytes().end(), padded.begin(), padded.end());
        } else {
            out.put32(data);
            // Odd sizes are rounded up to keep offsets even: 7 bytes at 38 put the next value at
            // 46. The second loop must write in the same order with the same padding, or these
            // offsets would point to the wrong bytes.
            data += std::uint32_t(e.value.size() + (e.value.size() & 1));
        }
    }
    out.put32(0); // no next directory
    for (const TiffEntry& e : entries)
        if (e.value.size() > 4) {
            out.bytes().insert(out.bytes().end(), e.value.begin(), e.value.end());
            if (e.value.size() & 1)
                out.bytes().push_back(0);
        }
    return inlineAt;
}

// Degrees as whole degrees, whole minutes and seconds in ten-thousandths.
TiffEntry degreesTiffEntry(std::uint16_t tag, double degrees)
{
    // The sign is dropped here, since EXIF keeps it in the N/S or E/W entry. 48.8585 becomes 48/1,
    // 51/1 and 306000/10000, that is 30.6 seconds.
    const double value = std::fabs(degrees);
    const auto whole = std::uint32_t(value);
    const double minutes = (value - whole) * 60;
    const auto wholeMinutes = std::uint32_t(minutes);
    const auto seconds = std::uint32_t(std::lround((minutes - wholeMinutes) * 60 * 10000));
    return rationalsTiffEntry(tag, {{whole, 1}, {wholeMinutes, 1}, {seconds, 10000}});
}

// The EXIF block and the first comment of a JPEG's segments before its picture data.
void readJpegDetails(std::span<const std::uint8_t> window, PhotoDetails& details)
{
    bool exifSeen = false, commentSeen = false;
    // Starts after the two bytes of the start marker, which the caller has checked.
    std::size_t at = 2;
    while (at + 4 <= window.size() && window[at] == 0xFF) {
        const std::uint8_t marker = window[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8 || marker == 0x00)
            break; // the picture data, the end, or no marker at all
        const std::size_t length = std::size_t(window[at + 2]) << 8 | window[at + 3];
        // The length includes its own two bytes. A smaller one would put `end` before the
        // payload's start and make the subtraction below wrap around.
        if (length < 2)
            break;
        // A segment that runs past the window is still used as far as it goes; the step at the
        // loop's end then leaves the window and stops the walk.
        const std::size_t end = std::min(at + 2 + length, window.size());
        const std::span<const std::uint8_t> payload = window.subspan(at + 4, end - (at + 4));
        if (marker == 0xE1 && !exifSeen && payload.size() >= sizeof kExifId
            && std::memcmp(payload.data(), kExifId, sizeof kExifId) == 0) {
            exifSeen = true;
            readExif(payload, details);
        } else if (marker == 0xFE && !commentSeen) {
            commentSeen = true;
            details.comment = boundedText(payload.data(), payload.size());
        }
        at += 2 + length;
    }
}

} // namespace

PhotoDetails readPhotoDetails(std::span<const std::uint8_t> file)
{
    PhotoDetails details;
    // Only the start of the file is searched, so metadata beyond kPhotoDetailsWindow bytes is not
    // found.
    const std::span<const std::uint8_t> window = file.first(std::min(file.size(), kPhotoDetailsWindow));
    if (window.size() >= 4 && window[0] == 0xFF && window[1] == 0xD8) {
        readJpegDetails(window, details);
    } else if (const std::span<const std::uint8_t> tiff = exifBlockIn(window); !tiff.empty()) {
        // libexif takes a block as a JPEG segment holds it.
        std::vector<std::uint8_t> segment(std::begin(kExifId), std::end(kExifId));
        segment.insert(segment.end(), tiff.begin(), tiff.end());
        readExif(segment, details);
    }
    return details;
}

std::string PhotoDetails::describingText() const
{
    // The description wins over the comment; the comment is used when the description is blank or
    // a placeholder.
    for (const std::string& text : {description, comment}) {
        std::string candidate = trimmed(text);
        if (isRealText(candidate))
            return candidate;
    }
    return {};
}

std::vector<std::uint8_t> exifSegmentFor(const PhotoDetails& details)
{
    const std::string description = details.description.substr(0, kPhotoTextLimit);
    // The comment is not written to EXIF, so details holding nothing else give no segment.
    if (!details.taken && description.empty() && !details.position)
        return {};
    TiffWriter tiff;
    tiff.bytes() = {'I', 'I'};
    tiff.put16(42);
    // The first directory follows this 8-byte header directly. Offsets count from the "II", which
    // is why kExifId stays out of `tiff` until the end.
    tiff.put32(8);

    // TIFF wants the entries of a directory in ascending tag order, so the order of these three
    // blocks matters.
    std::vector<TiffEntry> first;
    if (!description.empty())
        first.push_back(asciiTiffEntry(0x010E, description));
    if (details.taken)
        first.push_back(longTiffEntry(0x8769, 0)); // the EXIF directory, filled in below
    if (details.position)
        first.push_back(longTiffEntry(0x8825, 0)); // the GPS directory
    const std::vector<std::size_t> pointers = writeDirectory(tiff, first);
    // Index of the first pointer entry in `pointers`: the description, when there is one, takes
    // slot 0. With all three present, the date uses slot 1 and the position slot 2.
    std::size_t pointer = description.empty() ? 0 : 1;
    if (details.taken) {
        // The current size is where the next directory will start, so the pointer has to be set
        // before that directory is written.
        tiff.set32(pointers[pointer++], tiff.size());
        const PhotoDate& d = *details.taken;
        char text[32];
        std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", std::clamp(d.year, 0, 9999), d.month % 100,
                      d.day % 100, d.hour % 100, d.minute % 100, d.second % 100);
        writeDirectory(tiff, {asciiTiffEntry(0x9003, text)});
    }
    if (details.position) {
        tiff.set32(pointers[pointer], tiff.size());
        const GeoPosition& p = *details.position;
        writeDirectory(tiff, {
                                 {0x0000, 1, 4, {2, 2, 0, 0}}, // GPSVersionID 2.2
                                 asciiTiffEntry(0x0001, p.latitude < 0 ? "S" : "N"),
                                 degreesTiffEntry(0x0002, p.latitude),
                                 asciiTiffEntry(0x0003, p.longitude < 0 ? "W" : "E"),
                                 degreesTiffEntry(0x0004, p.longitude),
                             });
    }
    // The segment length counts itself and the payload, but not the two marker bytes before it.
    const std::size_t length = 2 + sizeof kExifId + tiff.bytes().size();
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    segment.insert(segment.end(), std::begin(kExifId), std::end(kExifId));
    segment.insert(segment.end(), tiff.bytes().begin(), tiff.bytes().end());
    return segment;
}

} // namespace vistrel
