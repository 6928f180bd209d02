/*
 * Compresses an RGB picture to JPEG in memory, then writes the finished bytes to disk in one go.
 * The output file is opened only after encoding succeeds, so an encoder failure leaves an existing
 * file untouched. libjpeg reports fatal errors through a callback that must not return, which is
 * why control jumps back into WriteJpegFile and becomes an exception there.
 */
#include "tools/sample/JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace vistrel {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the message before jumping, because WriteJpegFile destroys `info` before it builds the
// exception text. The cast works because `base` is the first member of ErrorManager.
void JumpOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// The encoded bytes; libjpeg allocates them with malloc.
struct Encoded {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    ~Encoded() { std::free(bytes); }
};

void Encode(const RgbPicture& picture, int quality, Encoded& out, jpeg_compress_struct& info)
{
    jpeg_mem_dest(&info, &out.bytes, &out.size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg advances next_scanline itself; at width 1600, row 2 starts at byte 9600.
        auto* row = const_cast<JSAMPLE*>(&picture.pixels[std::size_t(info.next_scanline) * 3 * picture.width]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
}

} // namespace

void WriteJpegFile(const RgbPicture& picture, const std::string& path, int quality)
{
    Encoded encoded;
    jpeg_compress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        throw std::runtime_error("cannot encode " + path + ": " + errors.message);
    }
    jpeg_create_compress(&info);
    Encode(picture, quality, encoded, info);
    jpeg_destroy_compress(&info);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(encoded.bytes), std::streamsize(encoded.size));
    // Flushing here brings out a failed open or a full disk, which the destructor would swallow.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace vistrel
