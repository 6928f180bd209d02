/*
 * Turns a Bitmap24 into JPEG bytes of a chosen kind through libjpeg's memory destination.
 * EncodeTestJpeg follows the order of calls the library needs: error handler, compressor,
 * destination, parameters, then one converted row at a time, and finish before the buffer is read.
 * toAdobeCmyk supplies the ink values for the four-component kinds.
 */
#include "tests/platform/raster/JpegTestEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace vistrel::test {

namespace {

// An encoder failure is a fault in the test itself.
[[noreturn]] void abortOnError(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    std::fprintf(stderr, "test JPEG encoder: %s\n", message);
    std::abort();
}

// The CMYK that prints as the given colour, inverted the way Adobe writes it.
void toAdobeCmyk(const std::uint8_t* bgr, std::uint8_t* out)
{
    // Multiplying each ink by k / 255 gives the colour back. Red 200, green 60, blue 40 give k =
    // 200 and inks 255, 76, 51; 76 * 200 / 255 is 59.6, close to 60. Black has k = 0 and skips the
    // division.
    const int r = bgr[2], g = bgr[1], b = bgr[0];
    const int k = std::max({r, g, b}); // inverted K: 255 = no black ink
    out[0] = std::uint8_t(k == 0 ? 0 : r * 255 / k);
    out[1] = std::uint8_t(k == 0 ? 0 : g * 255 / k);
    out[2] = std::uint8_t(k == 0 ? 0 : b * 255 / k);
    out[3] = std::uint8_t(k);
}

} // namespace

std::vector<std::uint8_t> EncodeTestJpeg(const Bitmap24& picture, JpegKind kind, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = abortOnError;
    jpeg_create_compress(&cinfo);
    // Starting from a null buffer makes libjpeg allocate one and grow it. Pointer and size hold
    // the result once jpeg_finish_compress has run, and the memory is then this function's to
    // release with free().
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    const bool cmyk = kind == JpegKind::AdobeCmyk || kind == JpegKind::AdobeYcck
                   || kind == JpegKind::PlainCmyk;
    const bool grey = kind == JpegKind::Grey;
    cinfo.input_components = cmyk ? 4 : grey ? 1 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // jpeg_set_defaults picks the file's colour space from in_color_space and, for CMYK, turns the
    // Adobe marker on, so both overrides have to come after it.
    if (kind == JpegKind::AdobeYcck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (kind == JpegKind::PlainCmyk)
        cinfo.write_Adobe_marker = FALSE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (kind == JpegKind::ColourProgressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);

    std::vector<std::uint8_t> line(4 * std::size_t(picture.width()));
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* row = picture.row(int(cinfo.next_scanline));
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint8_t* p = row + 3 * x;
            if (cmyk) {
                std::uint8_t* ink = &line[4 * std::size_t(x)];
                toAdobeCmyk(p, ink);
                if (kind == JpegKind::PlainCmyk)
                    for (int c = 0; c < 4; ++c)
                        ink[c] = std::uint8_t(255 - ink[c]);
            }
            else if (grey)
                line[std::size_t(x)] = p[1];
            else
                std::copy(p, p + 3, &line[3 * std::size_t(x)]);
        }
        JSAMPROW rows[] = {line.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace vistrel::test
