#pragma once

#include "platform/files/Message.h"

namespace vistrel {

// The program carries no archive, or its archive is damaged; the message says which, in
// words a user understands.
struct ArchiveError : MessageError {
    using MessageError::MessageError;
};

// Raised when the file ends in no archive at all: the running program, or the file
// named.
struct NoArchiveError : ArchiveError {
    NoArchiveError() : ArchiveError(VISTREL_TEXT("ArchiveError", "no picture archive is attached to this program")) {}
    explicit NoArchiveError(const std::string& file)
        : ArchiveError({VISTREL_TEXT("ArchiveError", "\"%1\" holds no picture archive"), {file}}) {}
};

// Raised when the archive's header, directory or data do not fit the file.
struct DamagedArchiveError : ArchiveError {
    using ArchiveError::ArchiveError;
};

} // namespace vistrel
