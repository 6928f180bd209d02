/*
 * Finds a picture archive at the end of a file and reads its records and pictures on demand. Open
 * must come first: it keeps the file open and sets the archive's start, the record count and the
 * cursor that the other methods work from. A picture is reached through its directory record,
 * whose offset and size are checked before the data are read. LoadNext, TakeNext and StepBack
 * share the cursor, which runs over the slideshow pictures and leaves out record 0.
 */
#include "archive/ArchiveReader.h"

#include "archive/ArchiveError.h"
#include "archive/Gb2312Text.h"
#include "platform/files/ProgramPath.h"

#include <stdexcept>

namespace vistrel {

namespace {

using PictureArchive::HeaderSize;
using PictureArchive::RecordSize;

ArchiveHeader ReadHeaderAt(const ReadOnlyFile& file, std::int64_t offset)
{
    ArchiveHeader::Bytes bytes;
    file.readAt(offset, bytes);
    return ArchiveHeader(bytes);
}

// The end of the archive's data: the header copy takes the last 1200 bytes.
std::int64_t DataEnd(const ReadOnlyFile& file)
{
    return file.size() - std::int64_t(HeaderSize);
}

} // namespace

std::optional<std::int64_t> AttachedArchiveStart(const ReadOnlyFile& file)
{
    // Anything shorter than a header and its copy holds no archive, and the copy's offset could
    // even be negative.
    if (file.size() < 2 * std::int64_t(HeaderSize))
        return std::nullopt;
    ArchiveHeader copy = ReadHeaderAt(file, DataEnd(file));
    std::int64_t start = copy.archiveStart();
    // The last possible start leaves room for both headers: in a file of 10000 bytes it is 7600.
    if (start < 0 || start > file.size() - 2 * std::int64_t(HeaderSize))
        return std::nullopt;
    // The first header must equal its copy; the tail of a plain program rarely does.
    if (ReadHeaderAt(file, start).bytes() != copy.bytes())
        return std::nullopt;
    return start;
}

TArchiveReader::TArchiveReader() = default;

TArchiveReader::TArchiveReader(std::string path) : path_(std::move(path)) {}

TArchiveReader::~TArchiveReader() = default;

const ReadOnlyFile& TArchiveReader::file() const
{
    // Only Open sets file_, so a read before it is a caller's mistake and raises a logic_error,
    // not an ArchiveError.
    if (!file_)
        throw std::logic_error("the picture archive is read before it is opened");
    return *file_;
}

void TArchiveReader::Open()
{
    // The program's own path is looked up here, so that a failure reaches the caller
    // of Open like any other.
    if (path_.empty())
        path_ = ProgramPath();
    file_ = std::make_unique<ReadOnlyFile>(path_);
    std::optional<std::int64_t> start = AttachedArchiveStart(*file_);
    if (!start)
        throw NoArchiveError();
    header_ = ReadHeaderAt(*file_, *start);
    archiveStart_ = header_.archiveStart();
    recordCount_ = header_.recordCount();
    cursor_ = 1;
    // The cursor's cycle 1 to recordCount_ - 1 would be empty with fewer than two records. Zero
    // and negative counts from the file end here too.
    if (recordCount_ < 2)
        throw DamagedArchiveError({VISTREL_TEXT("ArchiveError", "the picture archive is damaged: it holds %1 records, "
                                                                "but needs a background and at least one picture"),
                                   {std::to_string(recordCount_)}});
    // Summed in 64 bits, as a large stored count times 124 would overflow 32. With a start of 5000
    // and 3 records the directory ends at 5000 + 1200 + 372 = 6572.
    std::int64_t directoryEnd = std::int64_t(archiveStart_) + std::int64_t(HeaderSize) +
                                std::int64_t(RecordSize) * recordCount_;
    if (directoryEnd > DataEnd(*file_))
        throw DamagedArchiveError({VISTREL_TEXT("ArchiveError", "the picture archive is damaged: its directory of %1 "
                                                                "records does not fit in the file"),
                                   {std::to_string(recordCount_)}});
}

std::string TArchiveReader::Title() const
{
    return Gb2312ToUtf8(header_.titleBytes());
}

std::string TArchiveReader::AboutText() const
{
    return Gb2312ToUtf8(header_.aboutTextBytes());
}

PictureRecord TArchiveReader::ReadRecord(std::int32_t i)
{
    const ReadOnlyFile& f = file();
    if (i < 0 || i >= recordCount_)
        throw ArchiveError({VISTREL_TEXT("ArchiveError", "the picture archive has no picture %1 (it holds 0 to %2)"),
                            {std::to_string(i), std::to_string(recordCount_ - 1)}});
    PictureRecord::Bytes bytes;
    f.readAt(std::int64_t(archiveStart_) + std::int64_t(HeaderSize) + std::int64_t(RecordSize) * i, bytes);
    return PictureRecord(bytes);
}

std::vector<std::uint8_t> TArchiveReader::ReadData(std::int32_t i)
{
    // The buffer lives only in this call, so the bytes are copied out of the span before it goes.
    ReadBuffer buffer;
    const std::span<const std::uint8_t> data = ReadData(i, buffer);
    return {data.begin(), data.end()};
}

std::span<const std::uint8_t> TArchiveReader::ReadData(std::int32_t i, ReadBuffer& buffer)
{
    PictureRecord record = ReadRecord(i);
    std::int64_t offset = record.dataOffset();
    std::int64_t size = record.dataSize();
    std::int64_t start = std::int64_t(archiveStart_) + offset;
    // Negative values are tested on their own, because a negative offset could still give a sum
    // inside the file. The limit is the start of the header copy, not the file's end.
    if (offset < 0 || size < 0 || start + size > DataEnd(file()))
        throw DamagedArchiveError({VISTREL_TEXT("ArchiveError", "the picture archive is damaged: picture %1 (offset "
                                                                "%2, %3 bytes) lies outside the archive"),
                                   {std::to_string(i), std::to_string(offset), std::to_string(size)}});
    return buffer.read(file(), start, static_cast<std::size_t>(size));
}

Picture TArchiveReader::LoadPicture(std::int32_t i)
{
    std::vector<std::uint8_t> data = ReadData(i);
    Picture picture;
    try {
        // Only a decoding error is reworded to name the picture; errors from ReadData pass through
        // as they are.
        picture.loadJpeg(data);
    } catch (const PictureError& error) {
        throw InvalidPictureError(i, error.message());
    }
    return picture;
}

Picture TArchiveReader::LoadNext()
{
    // The cursor moves on before the decode: a record that fails is passed over by the
    // next call instead of failing again.
    return LoadPicture(TakeNext());
}

std::int32_t TArchiveReader::TakeNext()
{
    const std::int32_t current = cursor_;
    // With 4 records the cursor goes 1, 2, 3 and back to 1.
    cursor_ = cursor_ + 1 > recordCount_ - 1 ? 1 : cursor_ + 1;
    return current;
}

DamagedArchiveError InvalidPictureError(std::int32_t i, const Message& reason)
{
    return DamagedArchiveError({VISTREL_TEXT("ArchiveError", "the picture archive is damaged: picture %1 is not a "
                                                             "valid JPEG picture (%2)"),
                                {std::to_string(i), reason}});
}

void TArchiveReader::StepBack()
{
    // The cursor already stands one past the picture last given, so it goes back two places in the
    // cycle. With 4 records and picture 3 just given, the cursor is 1, `last` is 3 and the cursor
    // becomes 2. With 2 records it stays at 1.
    std::int32_t last = cursor_ == 1 ? recordCount_ - 1 : cursor_ - 1;
    cursor_ = last == 1 ? recordCount_ - 1 : last - 1;
}

} // namespace vistrel
