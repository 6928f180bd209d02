#pragma once

#include "platform/files/ReadOnlyFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vistrel {

// A file written under a temporary name beside its final path and renamed onto that
// path by commit(), so a reader sees either the old file or the whole new one, and a
// failure never leaves half a file there. Without commit() the destructor removes the
// temporary file; so does SIGINT, SIGTERM or SIGHUP (where they have their default
// action), after which the process exits with 128 + the signal's number.
//
// A symbolic link at the path is followed: its target is replaced, in the target's
// folder. A file being replaced keeps its mode (and owner, where allowed); a file the
// user may not write is refused as a folder the user may not write into is. Errors
// raise FileError naming the path.
class AtomicWriter {
public:
    // How far commit() goes before the rename.
    enum class Durability {
        Flushed,  // the data reaches the disk first (small files that must survive)
        Cached,   // left to the system (large files that are easily made again)
    };

    // `newFileMode`: the permissions of a new file (the umask applies).
    explicit AtomicWriter(std::string path, unsigned newFileMode = 0666);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    std::int64_t size() const { return size_; }
    void append(std::span<const std::uint8_t> bytes);
    void append(std::string_view bytes);
    // Appends `length` bytes of `source` from `offset`.
    void appendFrom(const ReadOnlyFile& source, std::int64_t offset, std::int64_t length);
    // Overwrites bytes already written, or writes past the end.
    void writeAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
    void commit(Durability durability);

private:
    [[noreturn]] void fail(int error);
    void discard();

    std::string path_;           // as given, for messages
    std::string targetPath_;     // the file replaced: the path with its links followed
    std::string temporaryPath_;
    int fd_ = -1;
    bool pending_ = false;       // the temporary file exists
    std::int64_t size_ = 0;
    bool guarded_ = false;       // the signal handlers know the temporary file
};

} // namespace vistrel
