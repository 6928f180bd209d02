/*
 * Puts a decoded picture into the one graphic a Picture holds and tells its listener. A file load
 * checks the extension, reads the whole file, decodes the bytes and replaces the graphic last, so
 * a throw in an earlier step leaves the old one in place. The pixels sit behind a shared pointer
 * to const, so pictures can share them, and replacing one picture's graphic leaves the others'
 * alone.
 */
#include "platform/raster/Picture.h"

#include "platform/files/FileError.h"
#include "platform/files/ReadBuffer.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/raster/PictureDecoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace vistrel {

namespace {

// Larger files are refused before reading: no picture the show uses comes near it.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(1) << 30;

constexpr std::array<std::string_view, 11> kPictureExtensions{"jpg", "jpeg", "jpe", "bmp", "png",  "webp",
                                                              "gif", "tif",  "tiff", "heic", "heif"};

std::string lowerExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "/a.b/photo" has its dot at 2 and its
    // slash at 4, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::span<const std::uint8_t> readWholeFile(const std::string& path, ReadBuffer& buffer)
{
    try {
        const ReadOnlyFile file(path);
        // Checked before the read and the cast to size_t; a file of exactly 1 GiB still passes.
        if (std::uintmax_t(file.size()) > kMaxFileBytes)
            throw PictureError({VISTREL_TEXT("PictureError", "\"%1\" is too large to be a picture"), {path}});
        return buffer.read(file, 0, static_cast<std::size_t>(file.size()));
    } catch (const FileError& error) {
        throw PictureError(error.message());
    }
}

} // namespace

std::span<const std::uint8_t> readPictureFile(const std::string& path, ReadBuffer& buffer)
{
    const std::string ext = lowerExtension(path);
    if (std::find(kPictureExtensions.begin(), kPictureExtensions.end(), ext) == kPictureExtensions.end())
        throw PictureError({VISTREL_TEXT("PictureError", "\"%1\" is not a picture type that can be loaded"
                                                         " (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC files only)"),
                            {path}});
    return readWholeFile(path, buffer);
}

void Picture::loadFromFile(const std::string& path)
{
    // The buffer is declared outside the try block so that it outlives the decoding of the bytes
    // read into it.
    ReadBuffer buffer;
    const std::span<const std::uint8_t> bytes = readPictureFile(path, buffer);
    try {
        // Only decoding errors get the path put in front here; the texts readPictureFile makes for
        // a wrong type or size already carry it.
        setBitmap(decodePicture(bytes));
    } catch (const PictureError& e) {
        throw PictureFileError(path, e.message());
    }
}

PictureError PictureFileError(const std::string& path, const Message& reason)
{
    return PictureError({VISTREL_TEXT("PictureError", "\"%1\": %2"), {path, reason}});
}

void Picture::loadJpeg(std::span<const std::uint8_t> data) { setBitmap(DecodeJpeg(data)); }

void Picture::setBitmap(Bitmap24 bitmap)
{
    graphic_ = std::make_shared<const Bitmap24>(std::move(bitmap));
    changed();
}

void Picture::assign(const Picture& other)
{
    // Copies the pointer, not the pixels; assigning a picture to itself still notifies.
    graphic_ = other.graphic_;
    changed();
}

void Picture::clear()
{
    graphic_.reset();
    changed();
}

void Picture::changed()
{
    // Runs after graphic_ is replaced, so the callback sees the new state. Calling an empty
    // std::function would throw.
    if (onChange_)
        onChange_();
}

} // namespace vistrel
