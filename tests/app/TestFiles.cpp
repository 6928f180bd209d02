/*
 * Gives tests a temporary folder that goes with its object, whole-file reading and writing that
 * throws on failure, and JPEG pictures of a chosen size made in memory. The text functions go
 * through the byte functions, so line ends stay as they are.
 */
#include "tests/app/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <stdexcept>

namespace vistrel::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A test may have taken the folder's permissions away, and without them its entries cannot be
    // removed. Errors are dropped because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, std::string_view text)
{
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> MakeJpeg(int width, int height, int quality)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The standard error manager ends the process on a fatal libjpeg error, so there is no failure
    // to return here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and settles buffer and size when compression finishes; the
    // caller frees it, hence the copy and std::free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // A smooth photo-like pattern: gradients with some texture.
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Runs from 0 to 255 across the row; the lower bound of 1 avoids a division by zero in
            // a picture one pixel wide.
            row[std::size_t(x) * 3 + 0] = JSAMPLE((x * 255) / std::max(1, width - 1));
            row[std::size_t(x) * 3 + 1] = JSAMPLE((y * 255) / std::max(1, height - 1));
            row[std::size_t(x) * 3 + 2] = JSAMPLE(((x * 7) ^ (y * 13)) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace vistrel::test
