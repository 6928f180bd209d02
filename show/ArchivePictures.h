#pragma once

#include "archive/ArchiveReader.h"
#include "show/PictureSource.h"

#include <memory>
#include <set>

namespace vistrel {

// The archive's pictures in record order from its Cursor, 1 .. RecordCount - 1 and round
// again. A record that fails is passed over (the cursor moves past it) and left out of
// every later round, so it is reported once and the pictures around it go on; when all
// have failed, nothing.
class ArchivePictures : public PictureSource {
public:
    // `archive` is open; its Cursor is this source's from now on.
    explicit ArchivePictures(std::shared_ptr<TArchiveReader> archive);

private:
    int triesPerCall() const override;
    std::optional<Entry> take() override;
    Bitmap24 decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const override;
    void failed(const Entry& entry) override;

    std::shared_ptr<TArchiveReader> archive_;
    std::set<int> failedRecords_;
};

} // namespace vistrel
