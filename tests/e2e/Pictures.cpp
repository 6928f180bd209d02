/*
 * Makes test pictures by running convert, and compares colours one channel at a time.
 */
#include "tests/e2e/Pictures.h"

#include "tests/e2e/ChildProcess.h"

#include <cstdlib>

namespace vistrel::test {

bool MakePicture(const std::string& out, const std::string& pattern, int width, int height)
{
    return runTool({"convert", "-size", std::to_string(width) + "x" + std::to_string(height), pattern, "-quality",
                    "95", out}) == 0;
}

bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // At tolerance 24, 0x2040C0 matches 0x3050B0, 16 apart in each channel; the top byte is
    // ignored.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace vistrel::test
