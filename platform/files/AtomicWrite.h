#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// Replaces the file at `path` with `bytes` so that a reader sees either the old file
// or the whole new one: the bytes go to a temporary file in the same folder, which is
// flushed and then renamed over `path` (see AtomicWriter: links are followed, the mode
// is kept, a file the user may not write is refused). A failure raises a FileError
// naming `path` and leaves the old file as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace vistrel
