/*
 * Makes JPEG test pictures in memory. Both entry points decode the installed photo to packed RGB
 * and resample it, or draw a synthetic picture if there is none; the camera variant then adds
 * noise before encoding. Nothing is cached, so each call reads and decodes the photo again. The
 * random generators start from a fixed or given seed, so the same arguments and installed photo
 * give the same pixels.
 */
#include "bench/archive/PhotoFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <jpeglib.h>
#include <random>

namespace vistrel::bench {

namespace {

// Rows have no padding: pixel (x, y) starts at byte (y * width + x) * 3.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

std::vector<std::uint8_t> Encode(const Rgb& image, int quality)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, the library allocates the output and enlarges it as needed. Buffer and
    // size are final only after jpeg_finish_compress, and freeing the buffer is left to the
    // caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set beforehand and resets the quality tables, so
    // jpeg_set_quality has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.pixels.data() + std::size_t(info.next_scanline) * std::size_t(image.width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Rgb Decode(const std::vector<std::uint8_t>& jpeg)
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // Has to stand between reading the header, which picks a default output colour space, and
    // starting the decoder, which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Rgb image{int(info.output_width), int(info.output_height), {}};
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + std::size_t(info.output_scanline) * std::size_t(image.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

std::optional<Rgb> InstalledPhoto()
{
    const std::filesystem::path folder = "/usr/share/backgrounds/mate/nature";
    std::error_code error;
    std::vector<std::filesystem::path> photos;
    // With an error code passed, a missing folder gives an empty range instead of an exception,
    // and the callers fall back to the synthetic picture.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".jpg")
            photos.push_back(entry.path());
    if (photos.empty())
        return std::nullopt;
    // Directory order is unspecified; sorting makes each run pick the same photo.
    std::sort(photos.begin(), photos.end());
    std::ifstream in(photos.front(), std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    return Decode(bytes);
}

Rgb Synthetic(int width, int height)
{
    std::mt19937 random(7);
    Rgb image{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            int noise = int(random() % 24);
            p[0] = std::uint8_t(std::min(255, x * 200 / width + noise));
            p[1] = std::uint8_t(std::min(255, y * 200 / height + noise));
            // A checkerboard of 16-pixel squares: x = 20, y = 5 gives (1 ^ 0) % 2 * 120 = 120 plus
            // noise.
            p[2] = std::uint8_t(std::min(255, ((x / 16) ^ (y / 16)) % 2 * 120 + noise));
        }
    return image;
}

Rgb Resampled(const Rgb& source, int width, int height)
{
    Rgb image{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
    for (int y = 0; y < height; ++y) {
        int sy = y * source.height / height;
        for (int x = 0; x < width; ++x) {
            // Nearest neighbour, rounded down: enlarging 1920 columns to 3840, x = 3839 reads
            // column 1919, still inside the source.
            int sx = x * source.width / width;
            std::copy_n(source.pixels.data() + (std::size_t(sy) * std::size_t(source.width) + std::size_t(sx)) * 3, 3,
                        image.pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3);
        }
    }
    return image;
}

} // namespace

std::vector<std::uint8_t> PhotoJpeg(int width, int height)
{
    std::optional<Rgb> photo = InstalledPhoto();
    return Encode(photo ? Resampled(*photo, width, height) : Synthetic(width, height), 90);
}

std::vector<std::uint8_t> CameraJpeg(int width, int height, std::uint32_t seed)
{
    std::optional<Rgb> photo = InstalledPhoto();
    Rgb image = photo ? Resampled(*photo, width, height) : Synthetic(width, height);
    std::mt19937 random(seed);
    // Each channel value moves by -14 to 14 on its own; the clamp holds 250 + 14 = 264 at 255,
    // where the cast alone would wrap it to 8.
    for (std::uint8_t& value : image.pixels)
        value = std::uint8_t(std::clamp(int(value) + int(random() % 29) - 14, 0, 255));
    return Encode(image, 90);
}

} // namespace vistrel::bench
