/*
 * Builds a bundle in one pass over the pictures: program bytes, header, directory, picture data,
 * then the header once more. PackBundle settles everything that can fail early, namely input
 * files, texts and record count, before it creates the writer. Picture sizes are known only after
 * CheckPictures has delivered each picture, so room for header and directory is left open and
 * filled afterwards. The `sizes` list ties the two phases together: its order must be the order of
 * the data, because Directory computes the offsets from it.
 */
#include "tools/pack/BundlePacker.h"

#include "archive/ArchiveHeader.h"
#include "archive/ArchiveReader.h"
#include "archive/PictureRecord.h"
#include "platform/files/AtomicWriter.h"
#include "platform/files/FileError.h"
#include "platform/files/ReadOnlyFile.h"
#include "tools/pack/BundleText.h"
#include "tools/pack/InputFiles.h"
#include "tools/pack/PackError.h"

#include <memory>
#include <sys/stat.h>

namespace vistrel {

namespace {

using PictureArchive::HeaderSize;
using PictureArchive::RecordSize;

constexpr std::int64_t MaxArchiveOffset = PictureArchive::MaxOffset;

// Far more than the largest about text in any encoding; a larger file is no about text.
constexpr std::int64_t MaxAboutFileSize = 64 << 10;

// Returns the bytes unchanged; byte order mark, zero bytes and line breaks are dealt with by
// EncodeBundleText. An empty path gives an empty text.
std::string ReadAboutText(const std::string& path)
{
    if (path.empty())
        return {};
    try {
        ReadOnlyFile file(path);
        if (file.size() > MaxAboutFileSize)
            throw PackError("the about text file " + path + " is too large (" + std::to_string(file.size()) +
                            " bytes) for an about text");
        // The size test above comes first, so this allocation stays within MaxAboutFileSize.
        std::string text(std::size_t(file.size()), '\0');
        file.readAt(0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
        return text;
    } catch (const FileError& error) {
        throw PackError(error.what());
    }
}

// Permission bits for a newly made output. The mask 0777 drops set-user-ID, set-group-ID and
// sticky bits, so the bundle does not inherit them.
unsigned ProgramMode(const std::string& path)
{
    if (path.empty())
        return 0644u;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0755u;
}

// A null result means that no program was asked for; a program that cannot be opened raises
// PackError instead.
std::unique_ptr<ReadOnlyFile> OpenProgram(const std::string& path)
{
    if (path.empty())
        return nullptr;
    try {
        return std::make_unique<ReadOnlyFile>(path);
    } catch (const FileError& error) {
        throw PackError(error.what());
    }
}

// The program part: the whole file, or up to the archive it already carries.
std::int64_t ProgramLength(const ReadOnlyFile& program)
{
    return AttachedArchiveStart(program).value_or(program.size());
}

// Offsets count from the start of the archive, not of the file, and the first data follows the
// last directory entry. With sizes 100 and 250 and D = HeaderSize + 2 * RecordSize, the records
// get D and D + 100.
std::vector<std::uint8_t> Directory(std::int64_t archiveStart, const std::vector<std::int32_t>& sizes)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(sizes.size() * RecordSize);
    std::int64_t offset = std::int64_t(HeaderSize + RecordSize * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The limit applies to the position in the whole file, so the program's length is added.
        // The test has to precede the narrowing of `offset` to 32 bits.
        if (archiveStart + offset + sizes[i] > MaxArchiveOffset)
            throw PackError("the bundle would exceed 2 GB, the limit of a picture archive");
        PictureRecord record = PictureRecord::Make(i == 0 ? "background picture" : "", std::int32_t(offset), sizes[i]);
        bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
        offset += sizes[i];
    }
    return bytes;
}

} // namespace

void PackBundle(const PackRequest& request, const PackProgress& progress)
{
    if (request.pictures.empty())
        throw PackError("no pictures to pack");
    CheckInputFiles(request);
    BundleText text = EncodeBundleText(request.titleUtf8, ReadAboutText(request.aboutFile));

    std::vector<std::string> records;
    records.push_back(request.background.empty() ? request.pictures.front() : request.background);
    records.insert(records.end(), request.pictures.begin(), request.pictures.end());
    const auto recordCount = std::int64_t(records.size());
    // Dividing the available room, rather than multiplying the count, keeps the test itself from
    // overflowing.
    if (recordCount > (MaxArchiveOffset - std::int64_t(HeaderSize)) / std::int64_t(RecordSize))
        throw PackError("too many pictures for one archive");
    // Without a background the first picture is stored once for both of its records.
    const bool firstTwice = request.background.empty();
    // `firstTwice` counts as 0 or 1 here. For pictures a and b without a background, `records` is
    // a, a, b and `files` is a, b, so a is processed once; with a background both lists are the
    // same.
    const std::vector<std::string> files(records.begin() + firstTwice, records.end());

    const std::unique_ptr<ReadOnlyFile> program = OpenProgram(request.program);
    const std::int64_t archiveStart = program ? ProgramLength(*program) : 0;
    if (archiveStart > MaxArchiveOffset - std::int64_t(HeaderSize))
        throw PackError(request.program + " is too large to carry a picture archive");

    AtomicWriter out(request.output, ProgramMode(request.program));
    if (program)
        out.appendFrom(*program, 0, archiveStart);
    // Header and directory go in once the data sizes are known.
    const std::int64_t dataStart = archiveStart + std::int64_t(HeaderSize) + std::int64_t(RecordSize) * recordCount;
    // One zero byte just before the data extends the file to `dataStart`, so the first append
    // lands there and leaves the gap for header and directory.
    out.writeAt(dataStart - 1, std::vector<std::uint8_t>(1, 0));

    std::vector<std::int32_t> sizes;
    CheckPictures(files, request.store, progress, [&](std::size_t i, const StoredPicture& picture) {
        // Adds one entry to `sizes` per copy written, so the list ends up with one size per record
        // even though `files` may be one shorter.
        for (int copies = i == 0 && firstTwice ? 2 : 1; copies > 0; --copies) {
            if (out.size() + std::int64_t(picture.jpeg.size()) > MaxArchiveOffset)
                throw PackError("the bundle would exceed 2 GB, the limit of a picture archive");
            out.append(picture.jpeg);
            sizes.push_back(std::int32_t(picture.jpeg.size()));
        }
    });

    // Both casts to 32 bits rely on the limits tested above for `archiveStart` and `recordCount`.
    ArchiveHeader header = ArchiveHeader::Make(text.titleGb, text.aboutGb, request.extractLocked,
                                               std::int32_t(recordCount), std::int32_t(archiveStart));
    out.writeAt(archiveStart, header.bytes());
    out.writeAt(archiveStart + std::int64_t(HeaderSize), Directory(archiveStart, sizes));
    // Must stay after the last picture: the second header copy forms the final bytes of the file.
    out.append(header.bytes());
    // No flush: a bundle is made again easily, and syncing hundreds of megabytes would
    // double the time.
    out.commit(AtomicWriter::Durability::Cached);
}

} // namespace vistrel
