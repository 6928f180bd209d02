#pragma once

#include "platform/files/Message.h"

namespace vistrel {

// A file that cannot be opened, read or written. The message names the file and says
// what went wrong, so it can be shown to the user as it stands.
struct FileError : MessageError {
    using MessageError::MessageError;
};

} // namespace vistrel
