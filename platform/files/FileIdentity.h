#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace vistrel {

// A file told apart by device and inode, not by name: two names (through a link, a
// hard link or another spelling of the path) are one file when these agree.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;

    // The file at `path` (links followed); nothing when there is none to look at.
    static std::optional<FileIdentity> of(const std::string& path);
};

// Whether writing `output` would overwrite the existing file `input` (false when either
// does not exist).
bool WouldOverwrite(const std::string& output, const std::string& input);

} // namespace vistrel
