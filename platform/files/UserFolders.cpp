#include "platform/files/UserFolders.h"

#include <cstdlib>

namespace vistrel {

namespace {

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return withSlash(home && *home ? home : "/");
}

// The XDG variable when it holds an absolute path (the XDG rules ignore relative ones),
// otherwise the fallback under the home folder.
std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return withSlash(value);
    return homeFolder() + fallbackUnderHome + "/";
}

} // namespace

std::string WindowsFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "vistrel/";
}

std::string PictureExtractFolder()
{
    return homeFolder() + "PicTemp/";
}

std::string ConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "vistrel/";
}

} // namespace vistrel
