/*
 * Finds the running executable and derives from its path where the settings file lies.
 * SettingsPath() chains the steps: the link is read, the path is tested for an installation
 * prefix, and the name of the file beside the program is either used in place or moved to the
 * user's configuration folder.
 */
#include "platform/files/ProgramPath.h"

#include "platform/files/FileError.h"
#include "platform/files/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace vistrel {

std::string ProgramPath()
{
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            throw FileError({VISTREL_TEXT("FileError", "cannot find the program's own file: %1"), {std::strerror(errno)}});
        // readlink neither terminates the text nor reports truncation, so a result that fills the
        // buffer may be cut short; it is read again with twice the room.
        if (std::size_t(length) < buffer.size())
            return std::string(buffer.data(), std::size_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

bool IsInstalledProgram(std::string_view programPath)
{
    return programPath.starts_with("/usr/") || programPath.starts_with("/opt/");
}

std::string SettingsPathBeside(const std::string& programPath)
{
    std::size_t slash = programPath.rfind('/');
    // The folder part keeps its slash; a path without one gives an empty folder.
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string folder = programPath.substr(0, nameStart);
    std::string name = programPath.substr(nameStart);
    // Only a real three-letter extension is dropped; Linux programs usually have none.
    bool hasExtension = name.size() >= 4 && name[name.size() - 4] == '.';
    // "pictures.scr" has 12 characters with the dot at index 8, so "pictures" remains; "a.so" has
    // no dot four from the end and keeps its whole name.
    std::string base = hasExtension ? name.substr(0, name.size() - 4) : name;
    return folder + base + ".ini";
}

std::string SettingsPathFor(const std::string& programPath)
{
    const std::string beside = SettingsPathBeside(programPath);
    if (!IsInstalledProgram(programPath))
        return beside;
    // An installed path contains a slash, so rfind finds one and only the file name is carried
    // over.
    return ConfigFolder() + beside.substr(beside.rfind('/') + 1);
}

std::string SettingsPath()
{
    return SettingsPathFor(ProgramPath());
}

} // namespace vistrel
