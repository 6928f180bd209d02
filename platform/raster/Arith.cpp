/*
 * Scales an integer by a fraction, rounding the magnitude and restoring the sign last.
 */
#include "platform/raster/Arith.h"

namespace vistrel {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t num = std::int64_t(a) * b;
    const bool negative = (num < 0) != (c < 0);
    const std::int64_t absNum = num < 0 ? -num : num;
    const std::int64_t absDen = c < 0 ? -std::int64_t(c) : c;
    const std::int64_t quotient = absNum / absDen;
    const std::int64_t remainder = absNum - quotient * absDen;
    // For -5 * 1 / 2 the magnitudes give quotient 2 and remainder 1; 2 * 1 reaches 2, so the
    // result is -3.
    const std::int64_t rounded = 2 * remainder >= absDen ? quotient + 1 : quotient;
    return int(negative ? -rounded : rounded);
}

} // namespace vistrel
