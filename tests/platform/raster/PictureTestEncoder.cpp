/*
 * Turns RGBA pictures into PNG, WebP, GIF, TIFF and HEIF bytes in memory, makes ICC profiles with
 * lcms2, and splices EXIF or ICC data into finished WebP and JPEG streams. The PNG, GIF, TIFF and
 * HEIF encoders give their library callbacks that write into a byte vector owned by the encoder's
 * call; WebP output is copied out of the library's own memory. A stream is complete only after the
 * library's closing step, so the bytes are returned after that. Failures that are checked for go
 * through fail(), which throws std::runtime_error.
 */
#include "tests/platform/raster/PictureTestEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include <gif_lib.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace vistrel::test {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("test encoder: " + what); }

// The io pointer is the vector that writePng registered with png_set_write_fn. libpng delivers the
// stream in pieces, so each call appends.
void onPngWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Nothing to flush, since onPngWrite has already stored the bytes.
void onPngFlush(png_structp) {}

// Returns false when libpng reports an error. The vectors belong to the caller because libpng
// leaves by longjmp, which must not skip the destructor of an object created here; keep such
// locals out of this function.
bool writePng(png_structp png, png_infop info, const RgbaPicture& picture, const PngOptions& options,
              std::vector<std::uint8_t>& out, std::vector<png_bytep>& rows)
{
    // libpng's default error handler jumps back to this point with a non-zero value, so this must
    // come before the calls that can fail.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, onPngWrite, onPngFlush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 options.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!options.iccProfile.empty())
        png_set_iCCP(png, info, "test", PNG_COMPRESSION_TYPE_BASE, options.iccProfile.data(),
                     png_uint_32(options.iccProfile.size()));
    if (!options.exif.empty())
        png_set_eXIf_1(png, info, png_uint_32(options.exif.size()), const_cast<png_bytep>(options.exif.data()));
    png_write_info(png, info);
    // Set after the header is written, so the file is declared as three channels while the rows
    // have four. When writing, libpng then drops the fourth byte: alpha is discarded, not blended.
    if (!options.alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the rows hold 4 bytes a pixel
    // Given all rows at once, libpng runs the Adam7 passes itself, so the interlaced case needs no
    // loop here.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

struct HeifBytes {
    std::vector<std::uint8_t> data;
};

heif_error onHeifWrite(heif_context*, const void* data, size_t size, void* user)
{
    auto* out = static_cast<HeifBytes*>(user);
    out->data.insert(out->data.end(), static_cast<const std::uint8_t*>(data),
                     static_cast<const std::uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// Turns a libheif error into an exception that carries the library's message.
void checkHeif(heif_error error)
{
    if (error.code != heif_error_Ok)
        fail(std::string("libheif: ") + error.message);
}

// A TIFF written into memory.
struct TiffBuffer {
    std::vector<std::uint8_t> data;
    // Position of the next read or write. A seek may put it past the end of the data; a later
    // write then grows the vector to reach it.
    std::uint64_t offset = 0;
};

// Returns fewer bytes than asked for near the end. With 10 bytes held and offset 8, a request for
// 4 gives min(4, 10 - 8) = 2. The inner min keeps the unsigned subtraction from wrapping when the
// offset is past the end: at offset 12 it is 10 - 10 = 0.
tmsize_t tiffRead(thandle_t h, void* to, tmsize_t size)
{
    auto* b = static_cast<TiffBuffer*>(h);
    const std::size_t n = std::min<std::uint64_t>(std::uint64_t(size), b->data.size() - std::min<std::uint64_t>(b->offset, b->data.size()));
    std::memcpy(to, b->data.data() + b->offset, n);
    b->offset += n;
    return tmsize_t(n);
}

// Grows the vector only if the write passes its end, and otherwise overwrites in place, which
// libtiff needs to patch offsets it wrote earlier. With 8 bytes held, writing 10 at offset 4
// resizes to 14.
tmsize_t tiffWrite(thandle_t h, void* from, tmsize_t size)
{
    auto* b = static_cast<TiffBuffer*>(h);
    if (b->data.size() < b->offset + std::uint64_t(size))
        b->data.resize(b->offset + std::uint64_t(size));
    std::memcpy(b->data.data() + b->offset, from, std::size_t(size));
    b->offset += std::uint64_t(size);
    return size;
}

// Whatever is neither SEEK_CUR nor SEEK_END counts from the start. A negative distance arrives as
// a large unsigned number, and the wrapping sum still gives the right position.
toff_t tiffSeek(thandle_t h, toff_t offset, int whence)
{
    auto* b = static_cast<TiffBuffer*>(h);
    b->offset = (whence == SEEK_CUR ? b->offset : whence == SEEK_END ? b->data.size() : 0) + offset;
    return b->offset;
}

// Nothing to close: the buffer is a local of EncodeTestTiff and is read after libtiff is done with
// it.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffBuffer*>(h)->data.size(); }
// Zero tells libtiff that the data can't be mapped, so it reads through tiffRead instead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

// UserData is the first argument of EGifOpen. giflib compares the returned count with the size it
// asked for, so anything less would count as a failed write.
int gifWrite(GifFileType* gif, const GifByteType* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

} // namespace

std::vector<std::uint8_t> EncodeTestPng(const RgbaPicture& picture, const PngOptions& options)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(std::size_t(picture.height));
    // libpng takes an array of row pointers. They point straight into the picture, which must hold
    // 4 * width * height bytes; the const_cast is there for libpng's parameter type.
    for (int y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.rgba.data()) + 4 * std::size_t(y) * picture.width;
    const bool ok = writePng(png, info, picture, options, out, rows);
    // Destroyed before the result is looked at, so the failing path frees the structures too.
    png_destroy_write_struct(&png, &info);
    if (!ok)
        fail("libpng failed");
    return out;
}

std::vector<std::uint8_t> EncodeTestWebp(const RgbaPicture& picture, const RgbaPicture* second)
{
    WebPAnimEncoderOptions animOptions;
    WebPAnimEncoderOptionsInit(&animOptions);
    // The canvas has the first picture's size, and libwebp refuses a frame of another size, so
    // `second` must match it.
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(picture.width, picture.height, &animOptions);
    WebPConfig config;
    WebPConfigInit(&config);
    // Visible pixels survive exactly. The config's `exact` flag stays off, so libwebp may change
    // the colour stored under fully transparent pixels.
    config.lossless = 1;
    int timestamp = 0;
    for (const RgbaPicture* frame : {&picture, second}) {
        if (!frame)
            continue;
        WebPPicture webp;
        WebPPictureInit(&webp);
        // Must be set before the import, which otherwise converts the pixels to YUV and loses
        // precision.
        webp.use_argb = 1;
        webp.width = frame->width;
        webp.height = frame->height;
        WebPPictureImportRGBA(&webp, frame->rgba.data(), 4 * frame->width);
        const bool added = WebPAnimEncoderAdd(encoder, &webp, timestamp, &config);
        // Freed whether or not the frame was added, before fail() can throw.
        WebPPictureFree(&webp);
        if (!added)
            fail("libwebp failed");
        timestamp += 100;
    }
    // A null frame ends the sequence, and its timestamp gives the last frame its duration. Two
    // pictures start at 0 and 100 ms and end at 200; a single one ends at 100.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    WebPAnimEncoderDelete(encoder);
    // The assembled bytes are libwebp's allocation, so they are copied before WebPDataClear
    // releases them.
    std::vector<std::uint8_t> out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return out;
}

std::vector<std::uint8_t> EncodeTestGif(const RgbaPicture& picture, const GifOptions& options)
{
    // Maps a colour packed as 0xRRGGBB to its palette index. The palette starts with the
    // transparent entry, so the first distinct colour gets index 1, and opaque black gets an index
    // of its own rather than sharing 0.
    std::map<std::uint32_t, int> indexOf;
    std::vector<GifColorType> colours{{0, 0, 0}}; // index 0: transparent
    std::vector<GifByteType> indices(std::size_t(picture.width) * picture.height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* p = picture.rgba.data() + 4 * i;
        // Skipped pixels keep the 0 that the vector was filled with. Any other alpha, even 1,
        // counts as opaque.
        if (p[3] == 0)
            continue;
        const std::uint32_t key = (std::uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
        auto [it, added] = indexOf.emplace(key, int(colours.size()));
        if (added)
            colours.push_back({p[0], p[1], p[2]});
        indices[i] = GifByteType(it->second);
    }
    // The transparent entry counts too: 255 distinct colours make 256 entries and pass, 256 make
    // 257 and throw. Indices that no longer fit a byte were cut short above, but this check stops
    // them from being written.
    if (colours.size() > 256)
        fail("too many colours for a GIF");
    // The colour map below reads 256 entries, so the unused ones are filled with black.
    colours.resize(256);
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    // Transparency needs the GIF89a graphics control extension. The version goes into the header
    // that EGifPutScreenDesc writes, so it is chosen first.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif, options.screenWidth ? options.screenWidth : picture.width,
                      options.screenHeight ? options.screenHeight : picture.height, 8, 0, map);
    // The last field names index 0 as transparent. The extension applies to the image that follows
    // it, so it is written before the image descriptor.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, 0};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, options.left, options.top, picture.width, picture.height, options.interlaced, nullptr);
    // giflib records the interlace flag but leaves the row order to its caller. For 10 rows the
    // passes write 0, 8; then 4; then 2, 6; then 1, 3, 5, 7, 9.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < (options.interlaced ? 4 : 1); ++pass)
        for (int y = options.interlaced ? kStart[pass] : 0; y < picture.height; y += options.interlaced ? kStep[pass] : 1)
            EGifPutLine(gif, indices.data() + std::size_t(y) * picture.width, picture.width);
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        fail("giflib failed");
    return out;
}

namespace {

// Writes the picture's directory, then an EXIF directory with `dateTaken`, and points the
// first at the second (rewritten on close).
void addExifDirectory(TIFF* tiff, const std::string& dateTaken)
{
    std::uint64_t exifAt = 0;
    // The chain runs left to right and stops at the first failure. The picture's directory is
    // written first because creating the EXIF one replaces the current directory in memory.
    // TIFFWriteCustomDirectory then stores the new directory's offset in exifAt, which is set as a
    // tag once directory 0 is current again. TIFFCreateEXIFDirectory returns 0 on success, unlike
    // the other calls.
    if (!TIFFWriteDirectory(tiff) || TIFFCreateEXIFDirectory(tiff) != 0
        || !TIFFSetField(tiff, EXIFTAG_DATETIMEORIGINAL, dateTaken.c_str()) || !TIFFWriteCustomDirectory(tiff, &exifAt)
        || !TIFFSetDirectory(tiff, 0) || !TIFFSetField(tiff, TIFFTAG_EXIFIFD, exifAt))
        fail("libtiff failed to write an EXIF directory");
}

} // namespace

std::vector<std::uint8_t> EncodeTestTiff(const RgbaPicture& picture, const TiffOptions& options)
{
    TiffBuffer buffer;
    TIFF* tiff = TIFFClientOpen("test", "w", &buffer, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                tiffUnmap);
    const int samples = options.alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(picture.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, options.lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    if (options.alpha) {
        // Unassociated means that the colours are not multiplied by alpha, which is how the
        // picture's samples are passed on.
        const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (!options.iccProfile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(options.iccProfile.size()), options.iccProfile.data());
    if (!options.description.empty())
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, options.description.c_str());
    // One row is packed at a time. With three samples the copy takes red, green and blue and
    // leaves alpha out: for width 2, pixel (1, 1) goes from source byte 12 to row byte 3.
    std::vector<std::uint8_t> row(std::size_t(picture.width) * samples);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            std::memcpy(&row[std::size_t(x) * samples], picture.rgba.data() + 4 * (std::size_t(y) * picture.width + x),
                        std::size_t(samples));
        if (TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) < 0)
            fail("libtiff failed");
    }
    // Comes after the last scanline, because it writes out the picture's directory.
    if (!options.dateTaken.empty())
        addExifDirectory(tiff, options.dateTaken);
    // Closing writes what is still pending into the buffer, so the data is taken only afterwards.
    TIFFClose(tiff);
    return buffer.data;
}

std::vector<std::uint8_t> WithWebpExif(const std::vector<std::uint8_t>& webp, const std::vector<std::uint8_t>& exif)
{
    const WebPData image{webp.data(), webp.size()}, chunk{exif.data(), exif.size()};
    // The 1 makes the muxer copy its input. Setting the chunk below replaces an EXIF chunk that is
    // already there.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPData out;
    WebPDataInit(&out);
    const bool made = mux && WebPMuxSetChunk(mux, "EXIF", &chunk, 1) == WEBP_MUX_OK
        && WebPMuxAssemble(mux, &out) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!made)
        fail("libwebp's muxer failed");
    std::vector<std::uint8_t> bytes(out.bytes, out.bytes + out.size);
    WebPDataClear(&out);
    return bytes;
}

std::vector<std::uint8_t> EncodeTestHeif(const RgbaPicture& picture, int bitDepth, const std::vector<std::uint8_t>& exif)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    checkHeif(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder));
    checkHeif(heif_encoder_set_lossy_quality(encoder, 95));
    const bool deep = bitDepth > 8;
    heif_image* image = nullptr;
    checkHeif(heif_image_create(picture.width, picture.height, heif_colorspace_RGB,
                                deep ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, &image));
    checkHeif(heif_image_add_plane(image, heif_channel_interleaved, picture.width, picture.height, bitDepth));
    int stride = 0;
    // libheif may pad its rows, so they are addressed by the stride it reports and not by the
    // width.
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::uint8_t v = picture.rgba[4 * (std::size_t(y) * picture.width + x) + c];
                std::uint8_t* to = plane + std::size_t(y) * stride;
                if (!deep) {
                    to[3 * x + c] = v;
                    continue;
                }
                // Widens 8 bits by repeating the top bits below, so that black and white stay at
                // the ends of the range. At 10 bits, 255 becomes 1020 | 3 = 1023 and 128 becomes
                // 512 | 2 = 514.
                const int wide = v << (bitDepth - 8) | v >> (16 - bitDepth);
                // Low byte first, as the RRGGBB_LE layout requires, with 6 bytes a pixel: 1023 is
                // stored as 0xFF, 0x03.
                to[6 * x + 2 * c] = std::uint8_t(wide);
                to[6 * x + 2 * c + 1] = std::uint8_t(wide >> 8);
            }
    heif_image_handle* handle = nullptr;
    checkHeif(heif_context_encode_image(context, image, encoder, nullptr, &handle));
    // The metadata attaches to the encoded image's handle, so it is added after encoding and
    // before the context is written.
    if (!exif.empty())
        checkHeif(heif_context_add_exif_metadata(context, handle, exif.data(), int(exif.size())));
    heif_image_handle_release(handle);
    HeifBytes out;
    heif_writer writer{1, onHeifWrite};
    checkHeif(heif_context_write(context, &writer, &out));
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return out.data;
}

namespace {

// Takes over the profile and closes it. The first save, with no buffer, only reports the size; the
// second fills a vector of that size.
std::vector<std::uint8_t> savedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> out(size);
    cmsSaveProfileToMem(profile, out.data(), &size);
    cmsCloseProfile(profile);
    return out;
}

// An RGB profile of the given primaries, D65 white and one gamma for all channels.
std::vector<std::uint8_t> rgbProfile(const cmsCIExyYTRIPLE& primaries, double gammaValue)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, gammaValue);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // The same curve stands in all three slots, so it is freed once. lcms2 keeps its own copy in
    // the profile.
    cmsFreeToneCurve(gamma);
    return savedProfile(profile);
}

} // namespace

std::vector<std::uint8_t> AdobeRgbProfile()
{
    // 563/256 is 2.19921875, which ICC's fixed-point numbers hold exactly.
    return rgbProfile({{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 563.0 / 256.0);
}

std::vector<std::uint8_t> WideGamutProfile()
{
    return rgbProfile({{0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}}, 563.0 / 256.0);
}

std::vector<std::uint8_t> SrgbProfile()
{
    return savedProfile(cmsCreate_sRGBProfile());
}

std::vector<std::uint8_t> WithJpegIccProfile(const std::vector<std::uint8_t>& jpeg,
                                             const std::vector<std::uint8_t>& profile)
{
    static constexpr char kTag[] = "ICC_PROFILE"; // with its terminating zero
    // The marker's length field counts itself, the tag with its zero, the two sequence bytes and
    // the profile, but not the 0xFF 0xE2 in front. A 500-byte profile gives 2 + 12 + 2 + 500 =
    // 516, written as 0x02, 0x04. The field has 16 bits, so a profile may have at most 65519
    // bytes.
    const std::size_t length = 2 + sizeof kTag + 2 + profile.size();
    if (length > 0xFFFF)
        fail("profile too large for one marker");
    // The first two bytes are taken to be the start marker without a check, so `jpeg` must hold at
    // least those.
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE2, std::uint8_t(length >> 8), std::uint8_t(length)});
    out.insert(out.end(), kTag, kTag + sizeof kTag);
    out.insert(out.end(), {1, 1}); // marker 1 of 1
    out.insert(out.end(), profile.begin(), profile.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

} // namespace vistrel::test
