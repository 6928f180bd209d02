#pragma once

#include <stdexcept>
#include <string>

namespace vistrel {

// The program carries no archive, or its archive is damaged; the text says which, in
// words a user understands.
struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raised when the file ends in no archive at all: the running program, or the file
// named.
struct NoArchiveError : ArchiveError {
    NoArchiveError() : ArchiveError("no picture archive is attached to this program") {}
    explicit NoArchiveError(const std::string& file) : ArchiveError("\"" + file + "\" holds no picture archive") {}
};

// Raised when the archive's header, directory or data do not fit the file.
struct DamagedArchiveError : ArchiveError {
    explicit DamagedArchiveError(const std::string& what)
        : ArchiveError("the picture archive is damaged: " + what) {}
};

} // namespace vistrel
