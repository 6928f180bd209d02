#include "platform/files/AtomicWrite.h"

#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw FileError("cannot write the file " + path + ": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view bytes, const std::string& path, const std::string& temp)
{
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail(path, error);
        }
        bytes.remove_prefix(std::size_t(put));
    }
}

// The mode of the file being replaced, so a rewrite keeps its permissions.
mode_t ExistingMode(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0666;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        Fail(path, errno);
    mode_t mode = ExistingMode(path);
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, mode & ~mask);
    WriteAll(fd, bytes, path, temp);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail(path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail(path, error);
    }
}

} // namespace vistrel
