#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel::test {

// A picture with 8-bit red, green, blue and alpha samples, the input of the encoders
// below, which write test data with each format's own library.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t* at(int x, int y) { return rgba.data() + 4 * (std::size_t(y) * width + x); }
};

struct PngOptions {
    bool alpha = false;
    bool interlaced = false;
    std::vector<std::uint8_t> iccProfile;
    std::vector<std::uint8_t> exif; // a TIFF structure, in an eXIf chunk
};
std::vector<std::uint8_t> EncodeTestPng(const RgbaPicture& picture, const PngOptions& options = {});

// Lossless; with `second`, an animation whose first frame is `picture`.
std::vector<std::uint8_t> EncodeTestWebp(const RgbaPicture& picture, const RgbaPicture* second = nullptr);
// `webp` with `exif` (a TIFF structure) in an EXIF chunk, through libwebp's muxer.
std::vector<std::uint8_t> WithWebpExif(const std::vector<std::uint8_t>& webp, const std::vector<std::uint8_t>& exif);

// Up to 255 distinct colours; alpha 0 becomes the transparent index. The frame is
// placed at (left, top) of a screen of screenWidth x screenHeight (0: the picture's).
struct GifOptions {
    bool interlaced = false;
    int left = 0;
    int top = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};
std::vector<std::uint8_t> EncodeTestGif(const RgbaPicture& picture, const GifOptions& options = {});

// Uncompressed or LZW RGB (RGBA with unassociated alpha when `alpha`), one strip a row.
struct TiffOptions {
    bool alpha = false;
    bool lzw = true;
    std::vector<std::uint8_t> iccProfile;
    std::string description;   // ImageDescription, when not empty
    std::string dateTaken;     // DateTimeOriginal in an EXIF directory, when not empty
};
std::vector<std::uint8_t> EncodeTestTiff(const RgbaPicture& picture, const TiffOptions& options = {});

// HEVC through libheif's encoder at high quality (lossy: compare approximately), with
// 8 or 10 bits a sample; `exif` (a TIFF structure), when given, as the image's Exif item.
std::vector<std::uint8_t> EncodeTestHeif(const RgbaPicture& picture, int bitDepth = 8,
                                         const std::vector<std::uint8_t>& exif = {});

// An RGB ICC profile with Adobe RGB (1998)'s primaries, D65 white and gamma 563/256.
std::vector<std::uint8_t> AdobeRgbProfile();
// The same with Display P3's primaries: a profile as long as the one above.
std::vector<std::uint8_t> WideGamutProfile();
// lcms2's own sRGB profile.
std::vector<std::uint8_t> SrgbProfile();

// JPEG data with `profile` in one APP2 ICC_PROFILE marker right after the start marker.
std::vector<std::uint8_t> WithJpegIccProfile(const std::vector<std::uint8_t>& jpeg,
                                             const std::vector<std::uint8_t>& profile);

} // namespace vistrel::test
