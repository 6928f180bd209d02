/*
 * Decodes a PNG in memory into a bitmap and its ICC profile. A single PngSource carries the state
 * between decodePng and the C callbacks: input position, error text, profile and pixel rows.
 * decodePng creates the libpng structures, lets readWithLibpng fill the source, and destroys the
 * structures whether that succeeds, fails or throws. Only after a success are the rows copied into
 * the bitmap.
 */
#include "platform/raster/DecodedPicture.h"

#include "platform/raster/Picture.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

// PNG through libpng. libpng reports fatal errors through its error function, which
// must not return; it long-jumps back into readWithLibpng, whose frame holds no C++
// objects, and the saved text becomes a PictureError in decodePng. Everything libpng
// gives is turned into 8-bit blue, green, red and alpha.

namespace vistrel {

namespace {

// Lives in decodePng's frame, below the one the long jump returns to, so its vectors are destroyed
// normally after an error.
struct PngSource {
    std::span<const std::uint8_t> data;
    // Never exceeds data.size(), so the subtraction in onRead cannot wrap.
    std::size_t offset = 0;
    char message[200] = {};
    DecodedPicture picture;
    int width = 0;
    std::vector<std::uint8_t> pixels; // width x height x 4
    // Pointers into `pixels`, which must not be resized once these are set.
    std::vector<png_bytep> rows;
};

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    // Copies at most 199 characters into a zeroed array, so the text stays terminated.
    std::strncpy(source->message, message, sizeof source->message - 1);
    png_longjmp(png, 1);
}

// Given to libpng so that its default handler does not print warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep to, png_size_t size)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflow in offset + size. png_error does not return,
    // so the copy runs only when enough bytes remain.
    if (source->data.size() - source->offset < size)
        png_error(png, "the data ends early");
    std::memcpy(to, source->data.data() + source->offset, size);
    source->offset += size;
}

void keepProfile(png_structp png, png_infop info, PngSource& source)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 size = 0;
    // The profile's memory belongs to `info`, so it is copied before the structures are destroyed.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &size) == PNG_INFO_iCCP && profile)
        source.picture.iccProfile.assign(profile, profile + size);
}

// Returns false when libpng failed (the text is in source.message). Holds no objects
// with destructors: see the top.
bool readWithLibpng(png_structp png, png_infop info, PngSource& source)
{
    // Comes before the reading calls, as an error in one of them jumps back here and makes setjmp
    // return nonzero.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, onRead);
    png_set_user_limits(png, Bitmap24::kMaxSide, Bitmap24::kMaxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    checkClaimedPixels(PictureFormat::Png, width, height, source.data.size());
    keepProfile(png, info, source);

    // These settings bring every PNG kind to four 8-bit samples a pixel: palettes, low-depth grey
    // and transparency entries are expanded, 16 bits cut to 8, grey spread to three channels. The
    // filler adds an opaque alpha only where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    // Must follow the settings above, as it makes them take effect for the rows read next.
    png_read_update_info(png, info);

    source.width = int(width);
    // The cast makes the product a size_t. A 1920 x 1080 picture takes 8,294,400 bytes, and its
    // row 1 starts at 7680.
    source.pixels.resize(std::size_t(width) * height * 4);
    source.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        source.rows[y] = source.pixels.data() + std::size_t(y) * width * 4;
    png_read_image(png, source.rows.data());
    // Reads on to the end chunk, so a file cut off after its pixel data still fails.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

DecodedPicture decodePng(std::span<const std::uint8_t> data)
{
    PngSource source;
    source.data = data;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also reached when `png` itself is null, for which the destroy call does nothing.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                            {"PNG", VISTREL_TEXT("PictureError", "out of memory")}});
    }
    bool ok = false;
    // C++ exceptions, such as a failed resize, leave by this way and not by the long jump, so the
    // structures are freed here too.
    try {
        ok = readWithLibpng(png, info, source);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"), {"PNG", source.message}});

    Bitmap24& bitmap = source.picture.bitmap = Bitmap24::uninitialized(source.width, int(source.rows.size()));
    for (int y = 0; y < bitmap.height(); ++y)
        storeRgbaRow(source.picture, y, source.rows[y], true);
    // The move is spelled out because a member of a local object is not moved on return by itself.
    return std::move(source.picture);
}

} // namespace vistrel
