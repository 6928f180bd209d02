#pragma once

#include "archive/ArchiveReader.h"

#include <memory>
#include <string>

namespace vistrel {

// The one way every user opens an archive: the archive appended to `file`, or to the
// running program when `file` is empty. Raises the reader's errors.
std::unique_ptr<TArchiveReader> OpenArchive(const std::string& file);

} // namespace vistrel
