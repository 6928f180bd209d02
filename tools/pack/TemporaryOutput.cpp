/*
 * Fills a temporary file and renames it into place. The constructor creates it, append, appendFrom
 * and writeAt write at explicit offsets, and commit closes and renames it, after which nothing
 * more can be written. size_ is the furthest end written so far, where append goes on.
 */
#include "tools/pack/TemporaryOutput.h"

#include "tools/pack/PackError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vistrel {

TemporaryOutput::TemporaryOutput(std::string path, unsigned mode)
    : path_(std::move(path)), temporaryPath_(path_ + ".XXXXXX")
{
    // Replaces the six X in place, so temporaryPath_ then holds the real name.
    fd_ = ::mkstemp(temporaryPath_.data());
    if (fd_ < 0)
        fail(errno);
    // The umask can be read only by setting it, so it is put back at once. A mode of 0777 under a
    // mask of 027 gives 0750.
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, mode_t(mode) & ~mask) != 0) {
        // Saved because close and unlink may change errno. The destructor does not run when the
        // constructor throws, so the cleanup happens here.
        int error = errno;
        ::close(fd_);
        ::unlink(temporaryPath_.c_str());
        fail(error);
    }
}

TemporaryOutput::~TemporaryOutput()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temporaryPath_.c_str());
}

void TemporaryOutput::fail(int error) const
{
    throw PackError("cannot write " + path_ + ": " + std::strerror(error));
}

void TemporaryOutput::writeAt(std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + std::int64_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail(errno);
        // A short write just moves on, and the loop writes the rest.
        done += std::size_t(put);
    }
    // Overwriting 16 bytes at offset 0 of a 1000-byte file leaves the size at 1000.
    size_ = std::max(size_, offset + std::int64_t(bytes.size()));
}

void TemporaryOutput::append(std::span<const std::uint8_t> bytes)
{
    writeAt(size_, bytes);
}

void TemporaryOutput::appendFrom(const ReadOnlyFile& source, std::int64_t offset, std::int64_t length)
{
    constexpr std::int64_t Chunk = 1 << 20;
    std::vector<std::uint8_t> buffer(std::size_t(std::min(length, Chunk)));
    while (length > 0) {
        std::size_t part = std::size_t(std::min(length, Chunk));
        std::span<std::uint8_t> piece(buffer.data(), part);
        source.readAt(offset, piece);
        append(piece);
        offset += std::int64_t(part);
        length -= std::int64_t(part);
    }
}

// No fsync: the rename already keeps a failed pack from leaving half a bundle, and a
// bundle is made again easily; syncing hundreds of megabytes would double the time.
void TemporaryOutput::commit()
{
    int fd = fd_;
    // Cleared first, so the destructor cannot close the descriptor a second time.
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(temporaryPath_.c_str());
        fail(errno);
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        fail(errno);
    committed_ = true;
}

} // namespace vistrel
