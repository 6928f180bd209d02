#pragma once

#include "archive/ArchiveError.h"
#include "archive/ArchiveHeader.h"
#include "archive/PictureRecord.h"
#include "platform/files/ReadBuffer.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/raster/Picture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

// Reads the picture archive appended to a file: by default the running program's own
// executable. Open reads the header copy at the end of the file (and the header at
// ArchiveStart, to tell an archive from the tail of a plain program); records and
// picture data are read when asked for, one picture at a time.
//
// Nothing is read outside the file and no buffer is larger than the file: Open checks
// that ArchiveStart and the directory fit, each record read checks that its data lie
// inside the archive. Failures raise NoArchiveError, DamagedArchiveError or FileError.
class TArchiveReader {
public:
    // Reads the running executable (its path is looked up by Open).
    TArchiveReader();
    // Reads the given file (tests and tools).
    explicit TArchiveReader(std::string path);
    ~TArchiveReader();

    void Open();

    // Valid after Open.
    const ArchiveHeader& Header() const { return header_; }
    std::string Title() const;          // UTF-8
    std::string AboutText() const;      // UTF-8, line breaks as stored (CR LF)
    bool ExtractLocked() const { return header_.extractLocked(); }
    std::int32_t ArchiveStart() const { return archiveStart_; }
    std::int32_t RecordCount() const { return recordCount_; }
    std::int32_t Cursor() const { return cursor_; }

    // Record i, 0 <= i < RecordCount.
    PictureRecord ReadRecord(std::int32_t i);
    // The DataSize bytes of record i.
    std::vector<std::uint8_t> ReadData(std::int32_t i);
    // The same read into `buffer` (valid until its next read).
    std::span<const std::uint8_t> ReadData(std::int32_t i, ReadBuffer& buffer);
    // Record i decoded as JPEG.
    Picture LoadPicture(std::int32_t i);
    // The picture at Cursor; Cursor moves on in the cycle 1 .. RecordCount - 1 also when
    // that picture fails to load.
    Picture LoadNext();
    // Cursor, moving it on as LoadNext does without loading the picture.
    std::int32_t TakeNext();
    // Moves Cursor so that the next LoadNext gives the picture before the one the last
    // LoadNext gave.
    void StepBack();

private:
    const ReadOnlyFile& file() const;

    std::string path_;
    std::unique_ptr<ReadOnlyFile> file_;
    ArchiveHeader header_;
    std::int32_t archiveStart_ = 0;
    std::int32_t recordCount_ = 0;
    std::int32_t cursor_ = 1;
};

// The error for record i whose data do not decode as a picture, for `reason`.
DamagedArchiveError InvalidPictureError(std::int32_t i, const Message& reason);

// The length of the program part of a file: ArchiveStart when the file ends in an
// archive whose two headers match, otherwise nothing (the whole file is program).
std::optional<std::int64_t> AttachedArchiveStart(const ReadOnlyFile& file);

} // namespace vistrel
