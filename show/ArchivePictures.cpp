/*
 * Supplies an archive's pictures as entries that carry a record number and no name. take picks the
 * next record, from a shuffled round if the source has a generator, else from the archive's
 * cursor. decode turns a decoding error into one that names the record, and failed adds the record
 * to the set that both ways of picking leave out.
 */
#include "show/ArchivePictures.h"

#include "platform/raster/Picture.h"
#include "show/PictureCaption.h"

#include <algorithm>

namespace vistrel {

ArchivePictures::ArchivePictures(std::shared_ptr<TArchiveReader> archive) : archive_(std::move(archive)) {}

ArchivePictures::ArchivePictures(std::shared_ptr<TArchiveReader> archive, std::uint32_t shuffleSeed)
    : archive_(std::move(archive)), shuffle_(Random(shuffleSeed))
{
}

int ArchivePictures::triesPerCall() const
{
    // One lap of the records: a RecordCount of 4 gives 3 tries. The lower bound of 1 leaves one
    // try for an archive without pictures.
    return std::max(archive_->RecordCount() - 1, 1);
}

std::optional<PictureSource::Entry> ArchivePictures::take()
{
    if (shuffle_) {
        if (round_.empty())
            for (int record = 1; record < archive_->RecordCount(); ++record)
                if (!failedRecords_.contains(record))
                    round_.push_back(record);
        // Still empty after refilling means that there are no records or that all have failed.
        if (round_.empty())
            return std::nullopt;
        // Moves a random record to the end, where removing it shifts no others. From 1, 2, 3 a
        // draw of position 0 gives 3, 2, 1, so record 1 is taken and 3, 2 remain.
        std::swap(round_[std::size_t(shuffle_->below(int(round_.size())))], round_.back());
        const int record = round_.back();
        round_.pop_back();
        return Entry{record, {}};
    }
    // The bound ends the search after one lap when every record has failed.
    for (int tried = 0; tried < triesPerCall(); ++tried) {
        const int record = archive_->TakeNext();
        if (!failedRecords_.contains(record))
            return Entry{record, {}};
    }
    return std::nullopt;
}

std::span<const std::uint8_t> ArchivePictures::read(const Entry& entry, ReadBuffer& buffer) const
{
    // Reads are positioned (pread), so several threads may read the archive at once.
    return archive_->ReadData(entry.index, buffer);
}

Bitmap24 ArchivePictures::decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const
{
    // Outside the try block, so an error in reading passes on unchanged.
    const std::span<const std::uint8_t> data = read(entry, buffer);
    try {
        return load.decodeJpeg(data, CaptionSubject{{}, archive_->Title()});
    } catch (const PictureError& error) {
        throw InvalidPictureError(entry.index, error.message());
    }
}

void ArchivePictures::failed(const Entry& entry)
{
    failedRecords_.insert(entry.index);
}

} // namespace vistrel
