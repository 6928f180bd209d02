#pragma once

#include <filesystem>
#include <string>

namespace vistrel::bench {

// The demo photos (Debian's mate-backgrounds) the show's benches make their bundles of.
extern const char* const kDemoPhotos[4];

// A bundle in `dir` of the demo photos scaled to exactly width x height (p0.jpg to
// p3.jpg, packed with VISTREL_PACK from VISTREL_PROGRAM) with its settings file show.ini
// beside it; returns the bundle's path. Scaled photos already there are taken as they are.
std::string MakePhotoBundle(const std::filesystem::path& dir, int width, int height, const std::string& settings);

} // namespace vistrel::bench
