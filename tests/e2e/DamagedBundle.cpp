#include "tests/e2e/DamagedBundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace vistrel::test {

namespace {

std::vector<char> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

bool DamagePackedPicture(const std::string& bundle, const std::string& picture)
{
    std::vector<char> bytes = readAll(bundle);
    const std::vector<char> stored = readAll(picture);
    if (stored.empty())
        return false;
    const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
    if (at == bytes.end())
        return false;
    at[0] = 0;
    at[1] = 0;
    std::fstream out(bundle, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(at - bytes.begin());
    out.write(&at[0], 2);
    return bool(out);
}

} // namespace vistrel::test
