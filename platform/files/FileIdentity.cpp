/*
 * Compares files through stat, so a relative path is taken from the current directory and an
 * answer holds for the moment of the call.
 */
#include "platform/files/FileIdentity.h"

#include <sys/stat.h>

namespace vistrel {

std::optional<FileIdentity> FileIdentity::of(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

bool WouldOverwrite(const std::string& output, const std::string& input)
{
    const std::optional<FileIdentity> written = FileIdentity::of(output);
    // Two missing files would both give nullopt and compare equal, so the output must exist first.
    return written && written == FileIdentity::of(input);
}

} // namespace vistrel
