#include "platform/files/IniFile.h"

#include "platform/files/AtomicWrite.h"
#include "platform/files/FileError.h"
#include "platform/files/IniDocument.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vistrel {

namespace {

// The file's text; a missing file is an empty one. For writing, any other failure to
// read is an error: writing would otherwise drop the file's other lines.
std::optional<std::string> LoadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(text).str();
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::optional<std::string> IniFile::rawValue(std::string_view section, std::string_view key) const
{
    return IniDocument(LoadText(path_).value_or("")).rawValue(section, key);
}

void IniFile::setRawValue(std::string_view section, std::string_view key, std::string_view value)
{
    errno = 0;
    std::optional<std::string> text = LoadText(path_);
    if (!text)
        throw FileError("cannot write the file " + path_ + ": " + std::strerror(errno ? errno : EIO));
    IniDocument document(*text);
    document.setRawValue(section, key, value);
    WriteFileAtomically(path_, document.text());
}

} // namespace vistrel
