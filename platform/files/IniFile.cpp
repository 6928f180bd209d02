#include "platform/files/IniFile.h"

#include "platform/files/AtomicWrite.h"
#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

struct LoadedText {
    std::string text;
    bool cut = false;   // the file holds more than IniFile::MaxSize bytes
};

// The file's text, at most `limit` + 1 bytes of it; a missing file is an empty one.
// Anything but a regular file is unreadable (opening does not wait on a pipe).
std::optional<LoadedText> LoadText(const std::string& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<LoadedText>(LoadedText{}) : std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return std::nullopt;
    }
    LoadedText loaded;
    loaded.text.resize(std::min(std::size_t(info.st_size), limit) + 1);
    std::size_t got = 0;
    while (got < loaded.text.size()) {
        ssize_t part = ::read(fd, loaded.text.data() + got, loaded.text.size() - got);
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0) {
            int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (part == 0)
            break;
        got += std::size_t(part);
    }
    ::close(fd);
    loaded.cut = got > limit;
    loaded.text.resize(std::min(got, limit));
    return loaded;
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniDocument IniFile::load() const
{
    std::optional<LoadedText> loaded = LoadText(path_, MaxSize);
    if (!loaded)
        return IniDocument();
    if (loaded->cut) {
        // A line cut in two would read as a shorter value.
        loaded->text.resize(loaded->text.rfind('\n') + 1);
        std::cerr << "note: " << path_ << " is larger than " << (MaxSize >> 20)
                  << " MB; what follows its first " << (MaxSize >> 20) << " MB is ignored\n";
    }
    return IniDocument(loaded->text);
}

std::optional<std::string> IniFile::rawValue(std::string_view section, std::string_view key) const
{
    return load().rawValue(section, key);
}

// For writing, any failure to read is an error: writing would otherwise drop the
// file's other lines.
void IniFile::setRawValue(std::string_view section, std::string_view key, std::string_view value)
{
    errno = 0;
    std::optional<LoadedText> loaded = LoadText(path_, MaxSize);
    if (!loaded)
        throw FileError({VISTREL_TEXT("FileError", "cannot write the file %1: %2"), {path_, std::strerror(errno ? errno : EIO)}});
    if (loaded->cut)
        throw FileError({VISTREL_TEXT("FileError", "cannot write the file %1: it is larger than %2 MB"),
                         {path_, std::to_string(MaxSize >> 20)}});
    IniDocument document(loaded->text);
    document.setRawValue(section, key, value);
    WriteFileAtomically(path_, document.text());
}

} // namespace vistrel
