#include "platform/raster/JpegDecoder.h"

#include "platform/raster/ColorProfile.h"
#include "platform/raster/DecodedPicture.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Resampler.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

// The JPEG decoders with the libjpeg API. libjpeg reports fatal errors through
// error_exit, which must not return; it long-jumps back into decodeWithLibjpeg, whose
// frame (and readRows') holds no C++ objects, and the error becomes a PictureError in
// decode().

namespace vistrel {

namespace {

// Bounds on what the header may claim, by what the data can hold. A baseline JPEG
// spends at least two bits on every 8 x 8 block, so a real picture stays far below
// kPixelsPerByte; the floor lets small solid-colour pictures of any usual size pass.
constexpr std::uint64_t kPixelFloor = std::uint64_t(1) << 24;
constexpr std::uint64_t kPixelsPerByte = 1024;
constexpr std::uint64_t kMemoryFloor = std::uint64_t(64) << 20;
constexpr std::uint64_t kMemoryPerByte = 64;

// Colour upsampled from half-resolution chroma blends each pixel with its neighbours,
// and at the sides of a crop libjpeg has no neighbours to blend with; decoding a block
// more on either side keeps the kept pixels as a full decode makes them.
constexpr int kCropMargin = 16;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->base.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A warning about damaged data ends the decode too: the rest of the picture would be
// filled with made-up pixels.
bool isDamageWarning(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && isDamageWarning(cinfo->err->msg_code))
        onError(cinfo);
}

// Adobe writes CMYK inverted (0 = full ink); plain CMYK has 255 = full ink.
void cmykRowToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = std::uint8_t((y * k + 127) / 255);
        bgr[1] = std::uint8_t((m * k + 127) / 255);
        bgr[2] = std::uint8_t((c * k + 127) / 255);
    }
}

// What to decode: the whole picture at full size, at the smallest scale that covers a
// fitted size, only a rectangle of it at full size, or just the header.
struct DecodeRequest {
    int fitWidth = 0; // 0: full size
    int fitHeight = 0;
    Rect crop;        // empty: the whole picture
    bool headerOnly = false;
};

// What the decode produces; set up by decodeWithLibjpeg once the header is known.
struct DecodeTarget {
    std::size_t dataSize = 0;
    DecodeRequest request;
    int pictureWidth = 0;
    int pictureHeight = 0;
    Bitmap24 bitmap;
    // A fitted decode whose scaled output is not the fitted size: the rows go through
    // the resampler as they come, so the scaled picture is never held whole.
    std::optional<Resampler> resampler;
    std::optional<Resampler::Rows> resampled;
    std::vector<std::uint8_t> iccProfile;
    std::vector<std::uint8_t> line;
    std::optional<Message> limitError;
};

void checkClaimedSize(const jpeg_decompress_struct& cinfo, DecodeTarget& target)
{
    const std::uint64_t pixels = std::uint64_t(cinfo.image_width) * cinfo.image_height;
    const std::uint64_t limit = std::max(kPixelFloor, kPixelsPerByte * target.dataSize);
    if (pixels > limit || cinfo.image_width > unsigned(Bitmap24::kMaxSide)
        || cinfo.image_height > unsigned(Bitmap24::kMaxSide))
        target.limitError = TooManyPixels("JPEG", cinfo.image_width, cinfo.image_height, target.dataSize);
}

// Takes the profile libjpeg put together from the APP2 markers (malloc'd).
void keepProfile(JOCTET* profile, unsigned size, DecodeTarget& target)
{
    const std::unique_ptr<JOCTET, decltype(&std::free)> owned(profile, std::free);
    target.iccProfile.assign(profile, profile + size);
}

// Reads the rows of `area` of the decompressor's output into target.bitmap.
void readRows(jpeg_decompress_struct& cinfo, DecodeTarget& target, const Rect& area, bool cropping)
{
    // libjpeg widens the crop to whole blocks; `skip` pixels are dropped on the left.
    const int marginLeft = std::max(0, area.left - kCropMargin);
    JDIMENSION left = JDIMENSION(marginLeft);
    JDIMENSION width = JDIMENSION(std::min(int(cinfo.output_width), area.right + kCropMargin) - marginLeft);
    if (cropping)
        jpeg_crop_scanline(&cinfo, &left, &width);
    const int skip = area.left - int(left);
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    const bool throughLine = cmyk || cropping;
    if (throughLine)
        target.line.resize(std::size_t(cinfo.output_components) * cinfo.output_width);
    if (area.top > 0)
        jpeg_skip_scanlines(&cinfo, JDIMENSION(area.top));
    for (int y = 0; y < area.height(); ++y) {
        std::uint8_t* row = target.resampled ? target.resampled->nextRow() : target.bitmap.row(y);
        JSAMPROW line = throughLine ? target.line.data() : row;
        jpeg_read_scanlines(&cinfo, &line, 1);
        const std::uint8_t* from = target.line.data() + std::size_t(cinfo.output_components) * skip;
        if (cmyk)
            cmykRowToBgr(from, row, area.width(), cinfo.saw_Adobe_marker);
        else if (throughLine)
            std::memcpy(row, from, 3 * std::size_t(area.width()));
        if (target.resampled)
            target.resampled->rowWritten();
    }
}

// Where the decoded rows of `area` go: the bitmap itself, or for a fitted decode of
// another size, the resampler to the fitted size.
void prepareTarget(const jpeg_decompress_struct& cinfo, DecodeTarget& target, const Rect& area)
{
    const DecodeRequest& request = target.request;
    if (request.fitWidth > 0 && (int(cinfo.output_width) != request.fitWidth
                                 || int(cinfo.output_height) != request.fitHeight)) {
        target.bitmap = Bitmap24::uninitialized(request.fitWidth, request.fitHeight);
        target.resampler.emplace(int(cinfo.output_width), int(cinfo.output_height), request.fitWidth,
                                 request.fitHeight);
        target.resampled.emplace(*target.resampler, target.bitmap);
    } else {
        target.bitmap = Bitmap24::uninitialized(area.width(), area.height());
    }
}

// The photo bench's floor: with VISTREL_BENCH_EIGHTH_SCALE set in the environment, every
// fitted decode reads its file at 1/8 scale (little more than the entropy decoding, which
// any decoder of the file pays), whatever the fit needs. Nothing else sets it.
bool eighthScaleFloor()
{
    static const bool set = std::getenv("VISTREL_BENCH_EIGHTH_SCALE") != nullptr;
    return set;
}

// Returns false when libjpeg failed (the text is in err.message) or the header claims
// too much (target.limitError). Holds no objects with destructors: see the top.
bool decodeWithLibjpeg(jpeg_decompress_struct& cinfo, ErrorManager& err,
                       std::span<const std::uint8_t> data, DecodeTarget& target)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use =
        long(std::min<std::uint64_t>(kMemoryFloor + kMemoryPerByte * data.size(), 1L << 30));
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    if (target.request.headerOnly)
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    checkClaimedSize(cinfo, target);
    if (target.limitError)
        return false;
    JOCTET* profile = nullptr;
    unsigned profileSize = 0;
    if (target.request.headerOnly && jpeg_read_icc_profile(&cinfo, &profile, &profileSize))
        keepProfile(profile, profileSize, target);

    target.pictureWidth = int(cinfo.image_width);
    target.pictureHeight = int(cinfo.image_height);
    if (target.request.headerOnly)
        return true;
    const Rect crop = IntersectRect(target.request.crop, {0, 0, target.pictureWidth, target.pictureHeight});
    const bool cropping = !target.request.crop.isEmpty();
    if (cropping && crop.isEmpty())
        return true;
    if (target.request.fitWidth > 0) {
        cinfo.scale_num = eighthScaleFloor() ? 1u
                                             : unsigned(jpegScaleEighths(target.pictureWidth, target.pictureHeight,
                                                                         target.request.fitWidth,
                                                                         target.request.fitHeight));
        cinfo.scale_denom = 8;
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const Rect area = cropping ? crop : Rect{0, 0, int(cinfo.output_width), int(cinfo.output_height)};
    prepareTarget(cinfo, target, area);
    readRows(cinfo, target, area, cropping);
    // The rest of a cropped picture is never looked at.
    if (cropping)
        jpeg_abort_decompress(&cinfo);
    else
        jpeg_finish_decompress(&cinfo);
    return true;
}

// Runs a decode and turns libjpeg's failures and the limits into PictureErrors.
DecodeTarget decode(std::span<const std::uint8_t> data, const DecodeRequest& request)
{
    if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8)
        throw PictureError(VISTREL_TEXT("PictureError", "the data is not a JPEG picture"));
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    DecodeTarget target;
    target.dataSize = data.size();
    target.request = request;
    bool ok = false;
    try {
        ok = decodeWithLibjpeg(cinfo, err, data, target);
    } catch (const std::length_error&) {
        jpeg_destroy_decompress(&cinfo);
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture of %2 x %3 pixels is too large for memory"),
                            {"JPEG", std::to_string(target.pictureWidth), std::to_string(target.pictureHeight)}});
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_destroy_decompress(&cinfo);
    if (target.limitError)
        throw PictureError(*target.limitError);
    if (!ok) {
        if (err.base.msg_code == JWRN_JPEG_EOF)
            throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture is truncated"), {"JPEG"}});
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"), {"JPEG", err.message}});
    }
    return target;
}

} // namespace

Bitmap24 DecodeJpeg(std::span<const std::uint8_t> data)
{
    return std::move(decode(data, {}).bitmap);
}

int jpegScaleEighths(int pictureWidth, int pictureHeight, int width, int height)
{
    auto scaled = [](int side, int m) { return (std::int64_t(side) * m + 7) / 8; };
    int m = 1;
    while (m < 8 && (scaled(pictureWidth, m) < width || scaled(pictureHeight, m) < height))
        ++m;
    return m;
}

JpegHeader readJpegHeader(std::span<const std::uint8_t> data)
{
    DecodeRequest request;
    request.headerOnly = true;
    DecodeTarget target = decode(data, request);
    return {target.pictureWidth, target.pictureHeight, ExifOrientation::read(data), std::move(target.iccProfile)};
}

Bitmap24 decodeJpegFitted(std::span<const std::uint8_t> data, int width, int height)
{
    // A bad target is the caller's fault, not the data's.
    if (std::min(width, height) < 1 || std::max(width, height) > Bitmap24::kMaxSide)
        throw std::invalid_argument("cannot decode a picture to " + std::to_string(width) + " x "
                                    + std::to_string(height) + " pixels");
    const JpegHeader header = readJpegHeader(data);
    const ExifOrientation orientation = header.orientation;
    if (orientation.swapsAxes())
        std::swap(width, height);
    DecodeRequest request;
    request.fitWidth = width;
    request.fitHeight = height;
    Bitmap24 fitted = std::move(decode(data, request).bitmap);
    convertToSrgb(fitted, header.iccProfile);
    return orientation.apply(std::move(fitted));
}

Bitmap24 decodeJpegCrop(std::span<const std::uint8_t> data, const Rect& visible)
{
    const JpegHeader header = readJpegHeader(data);
    DecodeRequest request;
    request.crop = header.orientation.storedRect(
        IntersectRect(visible, {0, 0, header.uprightWidth(), header.uprightHeight()}), header.width,
        header.height);
    if (request.crop.isEmpty())
        return {};
    Bitmap24 part = std::move(decode(data, request).bitmap);
    convertToSrgb(part, header.iccProfile);
    return header.orientation.apply(std::move(part));
}

} // namespace vistrel
