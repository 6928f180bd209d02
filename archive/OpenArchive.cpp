/*
 * Hands the caller a reader only once Open has succeeded; if it throws, the reader is freed.
 */
#include "archive/OpenArchive.h"

namespace vistrel {

std::unique_ptr<TArchiveReader> OpenArchive(const std::string& file)
{
    auto reader = file.empty() ? std::make_unique<TArchiveReader>() : std::make_unique<TArchiveReader>(file);
    reader->Open();
    return reader;
}

} // namespace vistrel
