#pragma once

#include "archive/ArchiveReader.h"
#include "show/PictureSource.h"

#include "platform/raster/Random.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vistrel {

// The archive's pictures in record order from its Cursor, 1 .. RecordCount - 1 and round
// again. A record that fails is passed over (the cursor moves past it) and left out of
// every later round, so it is reported once and the pictures around it go on; when all
// have failed, nothing.
//
// Shuffled (Order=shuffle), every record comes once per round in a new random order
// instead, drawn from a generator of its own.
class ArchivePictures : public PictureSource {
public:
    // `archive` is open; its Cursor is this source's from now on.
    explicit ArchivePictures(std::shared_ptr<TArchiveReader> archive);
    ArchivePictures(std::shared_ptr<TArchiveReader> archive, std::uint32_t shuffleSeed);

private:
    int triesPerCall() const override;
    std::optional<Entry> take() override;
    std::span<const std::uint8_t> read(const Entry& entry, ReadBuffer& buffer) const override;
    Bitmap24 decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const override;
    void failed(const Entry& entry) override;

    std::shared_ptr<TArchiveReader> archive_;
    std::set<int> failedRecords_;
    std::optional<Random> shuffle_;
    std::vector<int> round_; // records not yet shown in this round (shuffled only)
};

} // namespace vistrel
