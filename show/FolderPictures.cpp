/*
 * Supplies a folder's pictures as entries that carry a file name. take asks the folder for its
 * next pick, read and decode work from that name alone, and failed removes the name from the
 * folder.
 */
#include "show/FolderPictures.h"

#include "platform/raster/Picture.h"
#include "show/PictureCaption.h"

#include <limits>

namespace vistrel {

// Members are built in the order of their declaration, so random_ must stay declared before
// folder_, which is handed it.
FolderPictures::FolderPictures(std::uint32_t seed, PictureFolder::Options options)
    : random_(seed), folder_(random_, options)
{
}

int FolderPictures::triesPerCall() const
{
    // Every failure leaves one file fewer, so the picks end by themselves.
    return std::numeric_limits<int>::max();
}

std::optional<PictureSource::Entry> FolderPictures::take()
{
    const std::optional<std::string> name = folder_.pickNext();
    if (!name)
        return std::nullopt;
    // The index is unused here and stays 0.
    return Entry{0, *name};
}

std::span<const std::uint8_t> FolderPictures::read(const Entry& entry, ReadBuffer& buffer) const
{
    return readPictureFile(entry.name, buffer);
}

Bitmap24 FolderPictures::decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const
{
    const std::span<const std::uint8_t> bytes = read(entry, buffer);
    try {
        return load.decode(bytes, CaptionSubject{entry.name, {}});
    } catch (const PictureError& error) {
        // Adds the file's name, which the decoder's error is not given.
        throw PictureFileError(entry.name, error.message());
    }
}

void FolderPictures::failed(const Entry& entry)
{
    folder_.drop(entry.name);
}

} // namespace vistrel
