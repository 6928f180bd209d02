#pragma once

#include "tools/sample/SamplePictures.h"

#include <string>

namespace vistrel {

// Writes `picture` as a baseline JPEG; throws std::runtime_error naming `path`.
void WriteJpegFile(const RgbPicture& picture, const std::string& path, int quality);

} // namespace vistrel
