#pragma once

#include <string>

namespace vistrel::test {

// Damages, inside a packed bundle, the stored copy of the picture file `picture`: its
// JPEG start marker is overwritten, so the record no longer decodes while the bundle's
// layout stays intact. Fails (returns false) when the bytes are not found.
bool DamagePackedPicture(const std::string& bundle, const std::string& picture);

} // namespace vistrel::test
