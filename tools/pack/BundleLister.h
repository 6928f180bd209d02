#pragma once

#include <iosfwd>
#include <string>

namespace vistrel {

// Prints what the archive of a bundle holds, read through TArchiveReader: title, lock
// flag, record count and a line per record (index, offset, size, width × height).
// The reader's errors are raised to the caller.
void ListBundle(const std::string& path, std::ostream& out);

} // namespace vistrel
