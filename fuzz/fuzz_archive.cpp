// Whole bundle files through TArchiveReader: Open, the header texts, every record's
// data and picture, the cursor. Damaged input must end in ArchiveError, FileError or
// PictureError, never in a read outside the file or an allocation beyond it.

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "platform/files/FileError.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file, rewritten for every input and opened by its /proc path.
int MemoryFile()
{
    static const int fd = ::memfd_create("fuzz-bundle", 0);
    return fd;
}

void Replace(const std::uint8_t* data, std::size_t size)
{
    int fd = MemoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();
}

void Exercise(vistrel::TArchiveReader& reader, std::int64_t fileSize)
{
    reader.Open();
    (void)reader.Title();
    (void)reader.AboutText();
    (void)reader.ExtractLocked();
    const std::int32_t shown = std::min<std::int32_t>(reader.RecordCount(), 16);
    for (std::int32_t i = 0; i < shown; ++i) {
        try {
            if (std::int64_t(reader.ReadData(i).size()) > fileSize)
                std::abort();
            (void)reader.LoadPicture(i);
        } catch (const vistrel::ArchiveError&) {
        }
    }
    for (int step = 0; step < 4; ++step) {
        try {
            (void)reader.LoadNext();
        } catch (const vistrel::ArchiveError&) {
        }
        if (reader.Cursor() < 1 || reader.Cursor() > reader.RecordCount() - 1)
            std::abort();
    }
    reader.StepBack();
    if (reader.Cursor() < 1 || reader.Cursor() > reader.RecordCount() - 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Replace(data, size);
    vistrel::TArchiveReader reader("/proc/self/fd/" + std::to_string(MemoryFile()));
    try {
        Exercise(reader, std::int64_t(size));
    } catch (const vistrel::ArchiveError&) {
    } catch (const vistrel::FileError&) {
    } catch (const vistrel::PictureError&) {
    }
    return 0;
}
