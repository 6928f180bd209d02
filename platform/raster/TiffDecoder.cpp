#include "platform/raster/DecodedPicture.h"

#include "platform/raster/Picture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <tiffio.h>

// The first page of a TIFF through libtiff's RGBA reader, from memory. libtiff reports
// errors through the handlers of this open (it returns, it does not jump); the first
// text is kept for the PictureError. The RGBA reader hands alpha already multiplied
// in; it is taken out again, so that the loader lays the picture over the colour it is
// given.

namespace vistrel {

namespace {

// No single allocation of libtiff's may exceed this (a strip of a large picture).
constexpr tmsize_t kMaxLibtiffAllocation = tmsize_t(512) << 20;

struct TiffSource {
    std::span<const std::uint8_t> data;
    std::uint64_t offset = 0;
    char message[300] = {};
};

TiffSource& sourceOf(thandle_t handle) { return *static_cast<TiffSource*>(handle); }

tmsize_t onRead(thandle_t handle, void* to, tmsize_t size)
{
    // Past the end reads nothing, as a file does: libtiff counts a -1 into what it has
    // read and then clears a byte in front of its buffer.
    TiffSource& source = sourceOf(handle);
    if (size <= 0 || source.offset >= source.data.size())
        return 0;
    const std::size_t n = std::min(std::size_t(size), std::size_t(source.data.size() - source.offset));
    std::memcpy(to, source.data.data() + source.offset, n);
    source.offset += n;
    return tmsize_t(n);
}

tmsize_t onWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t onSeek(thandle_t handle, toff_t offset, int whence)
{
    TiffSource& source = sourceOf(handle);
    const std::uint64_t base = whence == SEEK_CUR ? source.offset : whence == SEEK_END ? source.data.size() : 0;
    if (offset > UINT64_MAX - base)
        return toff_t(-1);
    source.offset = base + offset;
    return source.offset;
}

int onClose(thandle_t) { return 0; }
toff_t onSize(thandle_t handle) { return sourceOf(handle).data.size(); }
int onMap(thandle_t, void**, toff_t*) { return 0; }
void onUnmap(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* source = static_cast<TiffSource*>(user);
    if (!source->message[0])
        std::vsnprintf(source->message, sizeof source->message, format, args);
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// libtiff's own reason when it gave one.
[[noreturn]] void fail(const TiffSource& source, TextId fallback)
{
    throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                        {"TIFF", source.message[0] ? Message(source.message) : Message(fallback)}});
}

std::unique_ptr<TIFF, TiffCloser> open(TiffSource& source)
{
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                            {"TIFF", VISTREL_TEXT("PictureError", "out of memory")}});
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibtiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &source);
    // "m": read through the procedures above, never a mapping.
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "rm", &source, onRead, onWrite, onSeek,
                                                             onClose, onSize, onMap, onUnmap, options.get()));
    if (!tiff)
        fail(source, VISTREL_TEXT("PictureError", "not a readable TIFF file"));
    return tiff;
}

// A sample with alpha multiplied in, as it was before.
std::uint8_t unmultiplied(unsigned sample, unsigned alpha)
{
    if (alpha == 255 || alpha == 0)
        return std::uint8_t(sample);
    return std::uint8_t(std::min(255u, (sample * 255 + alpha / 2) / alpha));
}

} // namespace

DecodedPicture decodeTiff(std::span<const std::uint8_t> data)
{
    TiffSource source{data};
    const std::unique_ptr<TIFF, TiffCloser> tiff = open(source);
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        fail(source, VISTREL_TEXT("PictureError", "no picture size"));
    checkClaimedPixels(PictureFormat::Tiff, width, height, data.size());
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), reason))
        throw PictureError({VISTREL_TEXT("PictureError", "the TIFF picture is of a kind that cannot be shown: %1"), {reason}});

    DecodedPicture picture;
    std::uint32_t profileSize = 0;
    const std::uint8_t* profile = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile)
        picture.iccProfile.assign(profile, profile + profileSize);
    std::vector<std::uint32_t> rgba(std::size_t(width) * height);
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, rgba.data(), ORIENTATION_TOPLEFT, 1))
        fail(source, VISTREL_TEXT("PictureError", "its pixels cannot be read"));
    picture.bitmap = Bitmap24::uninitialized(int(width), int(height));
    for (int y = 0; y < int(height); ++y) {
        const std::uint32_t* from = rgba.data() + std::size_t(y) * width;
        std::uint8_t* to = picture.bitmap.row(y);
        for (std::uint32_t x = 0; x < width; ++x, to += 3) {
            const unsigned a = TIFFGetA(from[x]);
            to[0] = unmultiplied(TIFFGetB(from[x]), a);
            to[1] = unmultiplied(TIFFGetG(from[x]), a);
            to[2] = unmultiplied(TIFFGetR(from[x]), a);
            if (a != 255)
                alphaPlane(picture)[std::size_t(y) * width + x] = std::uint8_t(a);
        }
    }
    return picture;
}

} // namespace vistrel
