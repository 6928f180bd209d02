#pragma once

#include "platform/files/ReadOnlyFile.h"

#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

// A new file written beside its final path under a temporary name and renamed onto
// that path by commit(), so a failure never leaves half a file there. Without commit()
// the destructor removes it. Errors raise PackError naming the final path.
class TemporaryOutput {
public:
    // `mode`: the permissions the final file gets (the umask applies).
    TemporaryOutput(std::string path, unsigned mode);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    std::int64_t size() const { return size_; }
    void append(std::span<const std::uint8_t> bytes);
    // Appends `length` bytes of `source` from `offset`.
    void appendFrom(const ReadOnlyFile& source, std::int64_t offset, std::int64_t length);
    // Overwrites bytes already written.
    void writeAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
    void commit();

private:
    [[noreturn]] void fail(int error) const;

    std::string path_;
    std::string temporaryPath_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    bool committed_ = false;
};

} // namespace vistrel
