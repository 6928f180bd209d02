#pragma once

#include <string>

namespace vistrel {

class TArchiveReader;

// Writes every record of an archive, the background record 0 included, unchanged to
// folder/pic<i>.jpg, replacing files of those names. The folder is created when it is
// missing; when it cannot be, nothing is written. A file that cannot be written raises
// an error naming it; the files before it stay written.
void ExtractPictures(TArchiveReader& reader, const std::string& folder);

} // namespace vistrel
