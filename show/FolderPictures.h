#pragma once

#include "platform/raster/Random.h"
#include "show/PictureFolder.h"
#include "show/PictureSource.h"

#include <cstdint>

namespace vistrel {

// The picture folder's picks. A file that fails is dropped from the folder, so it is
// reported once and never drawn again; when all have failed, nothing.
class FolderPictures : public PictureSource {
public:
    // The picks draw from a generator of their own seeded with `seed`.
    FolderPictures(std::uint32_t seed, PictureFolder::Options options);

    // Scan it (or give it names) before the first picture is taken.
    PictureFolder& folder() { return folder_; }

private:
    int triesPerCall() const override;
    std::optional<Entry> take() override;
    std::span<const std::uint8_t> read(const Entry& entry, ReadBuffer& buffer) const override;
    Bitmap24 decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const override;
    void failed(const Entry& entry) override;

    Random random_;
    PictureFolder folder_;
};

} // namespace vistrel
