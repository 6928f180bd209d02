#pragma once

#include <string>

namespace vistrel::test {

// Damages, inside a packed bundle, the stored copy of the JPEG file `picture` as a file
// overwritten a little past its first few hundred bytes: its header still reads, its
// data fails ("bad Huffman code"), and the bundle's layout stays intact. Fails (returns
// false) when the bytes are not found.
bool DamagePackedPicture(const std::string& bundle, const std::string& picture);

} // namespace vistrel::test
