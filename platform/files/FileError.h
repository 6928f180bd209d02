#pragma once

#include <stdexcept>

namespace vistrel {

// A file that cannot be opened, read or written. The text names the file and says
// what went wrong, so it can be shown to the user as it stands.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace vistrel
