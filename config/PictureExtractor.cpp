/*
 * Copies an archive's records one by one into numbered files, after making sure once that the
 * folder exists.
 */
#include "config/PictureExtractor.h"

#include "archive/ArchiveReader.h"
#include "platform/files/AtomicWrite.h"
#include "platform/files/FileError.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

namespace {

void makeFolder(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return;
    // Creates the last level only, so a missing parent folder ends in the error below. Success
    // clears the code that the check above may have left.
    std::filesystem::create_directory(folder, error);
    if (error)
        throw FileError({VISTREL_TEXT("FileError", "cannot create the folder %1: %2; no picture was written"),
                         {folder, error.message()}});
}

} // namespace

void ExtractPictures(TArchiveReader& reader, const std::string& folder)
{
    makeFolder(folder);
    const std::filesystem::path base(folder);
    for (std::int32_t i = 0; i < reader.RecordCount(); ++i) {
        const std::vector<std::uint8_t> data = reader.ReadData(i);
        const std::string file = (base / ("pic" + std::to_string(i) + ".jpg")).string();
        // The view borrows the bytes of `data`, which has to live until the write returns.
        WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
}

} // namespace vistrel
