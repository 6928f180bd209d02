#include "tools/pack/BundleLister.h"

#include "archive/OpenArchive.h"

#include <ostream>

namespace vistrel {

void ListBundle(const std::string& path, std::ostream& out)
{
    const std::unique_ptr<TArchiveReader> archive = OpenArchive(path);
    TArchiveReader& reader = *archive;
    out << "title: " << reader.Title() << '\n';
    out << "locked: " << (reader.ExtractLocked() ? "yes" : "no") << '\n';
    out << "records: " << reader.RecordCount() << '\n';
    for (std::int32_t i = 0; i < reader.RecordCount(); ++i) {
        PictureRecord record = reader.ReadRecord(i);
        Picture picture = reader.LoadPicture(i);
        out << i << ' ' << record.dataOffset() << ' ' << record.dataSize() << ' '
            << picture.width() << " x " << picture.height() << '\n';
    }
}

} // namespace vistrel
