/*
 * Opens a regular file once and serves reads from the descriptor, which the object owns until it
 * is destroyed. The length taken at opening bounds each read before any system call is made, and
 * the read loop then copes with short reads and with a file that has shrunk since. Failures leave
 * as a FileError whose message carries the path.
 */
#include "platform/files/ReadOnlyFile.h"

#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

std::string SystemText(int error) { return std::strerror(error); }

Message EndsEarly(const std::string& path)
{
    return {VISTREL_TEXT("FileError", "read error in the file %1: it ends before the data"), {path}};
}

} // namespace

ReadOnlyFile::ReadOnlyFile(std::string path) : path_(std::move(path))
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the type is checked
    // on the descriptor below, so nothing can change between the check and the read.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw FileError({VISTREL_TEXT("FileError", "cannot open the file %1: %2"), {path_, SystemText(errno)}});
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        // The error number is saved first because close may overwrite it. The descriptor is closed
        // by hand here and below, since the destructor does not run when a constructor throws.
        int error = errno;
        ::close(fd_);
        throw FileError({VISTREL_TEXT("FileError", "cannot read the file %1: %2"), {path_, SystemText(error)}});
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw FileError({VISTREL_TEXT("FileError", "cannot open the file %1: it is not a regular file"), {path_}});
    }
    size_ = info.st_size;
}

ReadOnlyFile::~ReadOnlyFile()
{
    ::close(fd_);
}

void ReadOnlyFile::readAt(std::int64_t offset, std::span<std::uint8_t> buffer) const
{
    // Testing the offset first keeps the subtraction from overflowing or going negative. With a
    // size of 100 and an offset of 90, a buffer of 20 bytes exceeds the 10 left and is refused.
    if (offset < 0 || offset > size_ || std::int64_t(buffer.size()) > size_ - offset)
        throw FileError(EndsEarly(path_));
    std::size_t done = 0;
    while (done < buffer.size()) {
        // pread may deliver less than asked, so each turn continues after the bytes already
        // stored. It takes its own offset and leaves the descriptor's position alone.
        ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done, offset + std::int64_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError({VISTREL_TEXT("FileError", "read error in the file %1: %2"), {path_, SystemText(errno)}});
        // The range fitted the length at opening, so an end of file here means the file has become
        // shorter.
        if (got == 0)
            throw FileError(EndsEarly(path_));
        done += std::size_t(got);
    }
}

} // namespace vistrel
