#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vistrel {

// A file opened for reading only, read at absolute positions. Other processes may
// read and write the file meanwhile (the running program's own executable is one).
// Every read is whole or raises a FileError naming the file. Opening never waits on
// the file: anything but a regular file (a FIFO, a device, a folder) is refused.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    const std::string& path() const { return path_; }
    // The length of the file when it was opened.
    std::int64_t size() const { return size_; }
    // Fills `buffer` from `offset`; raises FileError when the file holds fewer bytes.
    void readAt(std::int64_t offset, std::span<std::uint8_t> buffer) const;

private:
    std::string path_;
    int fd_ = -1;
    std::int64_t size_ = 0;
};

} // namespace vistrel
