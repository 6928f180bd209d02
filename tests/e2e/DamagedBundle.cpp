/*
 * Overwrites a picture's bytes inside a bundle file with a damaged copy, found by searching the
 * bundle for the picture's exact contents.
 */
#include "tests/e2e/DamagedBundle.h"

#include "tests/common/TestFiles.h"

#include <algorithm>

namespace vistrel::test {

namespace {

// Scan data kept after the header.
constexpr std::size_t kKeptData = 100;

} // namespace

bool DamagePackedPicture(const std::string& bundle, const std::string& picture)
{
    std::vector<std::uint8_t> bytes = ReadBytes(bundle);
    const std::vector<std::uint8_t> stored = ReadBytes(picture);
    const std::vector<std::uint8_t> damaged = DamageJpegAfterHeader(stored, kKeptData);
    const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
    // An empty `stored` would match at the very start of the bundle, so it is refused separately
    // from not being found.
    if (stored.empty() || damaged.empty() || at == bytes.end())
        return false;
    std::copy(damaged.begin(), damaged.end(), at);
    WriteBytes(bundle, bytes);
    return true;
}

} // namespace vistrel::test
