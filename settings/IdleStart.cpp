#include "settings/IdleStart.h"

#include "platform/files/AtomicWrite.h"
#include "platform/files/UserFolders.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

namespace {

// An argument of an Exec line: quoted when it holds a character desktop entries
// reserve, with ", `, $ and \ escaped inside the quotes.
std::string execArgument(const std::string& argument)
{
    if (argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos && !argument.empty())
        return argument;
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The Exec key is itself a string value, where a backslash is escaped once more;
    // "%" is a field code unless doubled.
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += '\\';
        if (c == '%')
            value += '%';
        value += c;
    }
    return value;
}

} // namespace

std::string IdleStartFile()
{
    return AutostartFolder() + "vistrel-idle.desktop";
}

std::string IdleAutostartEntry(const std::string& programPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vistrel idle start\n"
           "Comment=Shows the Vistrel pictures when the Wayland session has been idle\n"
           "Exec=" + execArgument(programPath) + " --idle\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool IdleStartEnabled(const std::string& file)
{
    std::error_code error;
    return std::filesystem::exists(file, error);
}

void EnableIdleStart(const std::string& programPath, const std::string& file)
{
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    WriteFileAtomically(file, IdleAutostartEntry(programPath));
}

bool DisableIdleStart(const std::string& file)
{
    std::error_code error;
    if (std::filesystem::remove(file, error))
        return true;
    if (error)
        throw std::filesystem::filesystem_error("cannot remove the file", file, error);
    return false;
}

} // namespace vistrel
