/*
 * Writes a file under a temporary name and puts it in place with one rename. The constructor
 * resolves links, checks that the target may be replaced, creates the temporary file and sets its
 * owner and mode; append and writeAt fill it, and commit closes and renames it. Failed system
 * calls on the temporary file go through fail, which cleans up and then throws. Guard and Unguard
 * share one static slot with the signal handler, so a single writer at a time has its file removed
 * on a signal.
 */
#include "platform/files/AtomicWriter.h"

#include "platform/files/FileError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vistrel {

namespace {

// The temporary file the signal handlers remove. One writer at a time is guarded
// (the tools write one file at a time); the path sits in a static buffer because a
// handler may only read memory that is there already.
constexpr int kGuardedSignals[] = {SIGINT, SIGTERM, SIGHUP};
char gTemporaryPath[PATH_MAX];
std::atomic<bool> gGuardTaken{false};
struct sigaction gPrevious[std::size(kGuardedSignals)];
bool gInstalled[std::size(kGuardedSignals)];

// Calls only unlink and _exit, which are async-signal-safe; exit would run destructors and flush
// streams in the middle of whatever was interrupted.
extern "C" void RemoveTemporaryAndExit(int signal)
{
    ::unlink(gTemporaryPath);
    ::_exit(128 + signal);
}

bool Guard(const std::string& temporary)
{
    // The length is tested first, so a path too long for the buffer does not take the slot. A
    // writer that gets false still works, only without removal on a signal.
    if (temporary.size() >= sizeof gTemporaryPath || gGuardTaken.exchange(true))
        return false;
    std::memcpy(gTemporaryPath, temporary.c_str(), temporary.size() + 1);
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndExit;
    sigemptyset(&action.sa_mask);
    for (int signal : kGuardedSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kGuardedSignals); ++i) {
        // A signal the program ignores or handles itself is left as it is.
        ::sigaction(kGuardedSignals[i], nullptr, &gPrevious[i]);
        gInstalled[i] = gPrevious[i].sa_handler == SIG_DFL && !(gPrevious[i].sa_flags & SA_SIGINFO);
        if (gInstalled[i])
            ::sigaction(kGuardedSignals[i], &action, nullptr);
    }
    return true;
}

void Unguard()
{
    for (std::size_t i = 0; i < std::size(kGuardedSignals); ++i)
        if (gInstalled[i])
            ::sigaction(kGuardedSignals[i], &gPrevious[i], nullptr);
    // Released last, because the next writer's Guard overwrites gPrevious and gInstalled.
    gGuardTaken.store(false);
}

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw FileError({VISTREL_TEXT("FileError", "cannot write the file %1: %2"), {path, std::strerror(error)}});
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links at `path` ends in (which need not exist yet).
std::string FinalTarget(const std::string& path)
{
    std::string target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        // Forty links are followed; one more counts as a loop.
        if (links == 40)
            Fail(path, ELOOP);
        std::vector<char> text(std::size_t(std::max<off_t>(info.st_size, PATH_MAX)) + 1);
        ssize_t length = ::readlink(target.c_str(), text.data(), text.size() - 1);
        if (length < 0)
            Fail(path, errno);
        std::string link(text.data(), std::size_t(length));
        // A relative link starts from the folder of the link itself: /a/b pointing to ../c gives
        // /a/../c.
        target = link.starts_with('/') ? link : FolderOf(target) + link;
    }
}

std::uint32_t CurrentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

AtomicWriter::AtomicWriter(std::string path, unsigned newFileMode) : path_(std::move(path))
{
    targetPath_ = FinalTarget(path_);
    struct stat existing {};
    const bool replacing = ::stat(targetPath_.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        fail(EISDIR);
    // rename needs write permission on the folder alone, so the file's own permission is tested
    // here.
    if (replacing && ::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0)
        fail(errno);

    temporaryPath_ = targetPath_ + ".XXXXXX";
    fd_ = ::mkostemp(temporaryPath_.data(), O_CLOEXEC);
    if (fd_ < 0)
        fail(errno);
    pending_ = true;
    guarded_ = Guard(temporaryPath_);
    // Only root may give the file back to its owner; anyone else owns what they write.
    if (replacing && ::fchown(fd_, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
        fail(errno);
    // mkostemp creates the file with mode 0600, so the mode has to be set: 0666 under a umask of
    // 022 gives 0644. This comes after fchown, which can clear the set-user-ID bit.
    const mode_t mode = replacing ? existing.st_mode & 07777 : mode_t(newFileMode) & ~CurrentUmask();
    if (::fchmod(fd_, mode) != 0)
        fail(errno);
}

AtomicWriter::~AtomicWriter()
{
    discard();
}

// Each piece of state is reset once released, so a second call does nothing. The guard goes last,
// so a signal before that still removes the file.
void AtomicWriter::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (pending_)
        ::unlink(temporaryPath_.c_str());
    pending_ = false;
    if (guarded_) {
        Unguard();
        guarded_ = false;
    }
}

void AtomicWriter::fail(int error)
{
    // Cleans up here because a constructor that throws gets no destructor call. The error came by
    // value, so close and unlink cannot change it.
    discard();
    Fail(path_, error);
}

void AtomicWriter::writeAt(std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + std::int64_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail(errno);
        done += std::size_t(put);
    }
    // Overwriting leaves the size alone: with 100 bytes written, 8 at offset 0 keep it at 100, and
    // 8 at offset 98 make it 106.
    size_ = std::max(size_, offset + std::int64_t(bytes.size()));
}

void AtomicWriter::append(std::span<const std::uint8_t> bytes)
{
    writeAt(size_, bytes);
}

void AtomicWriter::append(std::string_view bytes)
{
    append({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void AtomicWriter::appendFrom(const ReadOnlyFile& source, std::int64_t offset, std::int64_t length)
{
    constexpr std::int64_t kChunk = 1 << 20;
    std::vector<std::uint8_t> buffer(std::size_t(std::min(length, kChunk)));
    while (length > 0) {
        std::span<std::uint8_t> piece(buffer.data(), std::size_t(std::min(length, kChunk)));
        source.readAt(offset, piece);
        append(piece);
        offset += std::int64_t(piece.size());
        length -= std::int64_t(piece.size());
    }
}

void AtomicWriter::commit(Durability durability)
{
    if (durability == Durability::Flushed && ::fsync(fd_) != 0)
        fail(errno);
    // The descriptor is closed before the rename: close reports errors of delayed writes.
    const int fd = fd_;
    // Cleared before close, so that fail does not close the descriptor a second time.
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0)
        fail(errno);
    // The temporary name is gone after the rename, so discard must not unlink it and is left to
    // release the guard.
    pending_ = false;
    discard();
}

} // namespace vistrel
