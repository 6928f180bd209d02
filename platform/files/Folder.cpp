/*
 * Turns std::filesystem calls and a name check into plain results. The calls take an error_code,
 * so a failure comes back as an empty string, false or a FileError. The current directory belongs
 * to the whole process: after enter succeeds, relative paths mean something else for every thread.
 */
#include "platform/files/Folder.h"

#include "platform/files/FileError.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace vistrel {

namespace fs = std::filesystem;

std::string Folder::current()
{
    std::error_code error;
    const fs::path path = fs::current_path(error);
    return error ? std::string() : path.string();
}

void Folder::createFor(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    // A bare name such as "a.ini" has an empty parent: it lies in the current directory, so there
    // is nothing to make.
    if (folder.empty())
        return;
    std::error_code error;
    fs::create_directories(folder, error);
    // The error is tested, not the return value, which is false for a folder that already exists
    // too.
    if (error)
        throw FileError({VISTREL_TEXT("FileError", "cannot create the folder %1: %2"), {folder.string(), error.message()}});
}

bool Folder::enter(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    fs::current_path(path, error);
    return !error;
}

bool Folder::isPictureName(const std::string& name)
{
    // The last dot counts: "a.png.jpg" gives ".jpg", compared as ".JPG".
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    static constexpr std::string_view kPictures[] = {".JPG", ".JPEG", ".JPE", ".BMP", ".PNG", ".WEBP",
                                                     ".GIF", ".TIF", ".TIFF", ".HEIC", ".HEIF"};
    return std::find(std::begin(kPictures), std::end(kPictures), extension) != std::end(kPictures);
}

} // namespace vistrel
