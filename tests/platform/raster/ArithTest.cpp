/*
 * Pins down the rounding and sign rules of the integer helpers, and checks that Random stays in
 * range and repeats its numbers for a seed.
 */
#include "platform/raster/Arith.h"
#include "platform/raster/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace vistrel {
namespace {

TEST(ArithTest, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    // 10 * 3 / 4 is 7.5 and gives 8, and -5 / 2 gives -3. A divisor of zero gives -1, whatever the
    // product.
    const Case cases[] = {
        {10, 3, 4, 8},   {5, 1, 2, 3},    {-5, 1, 2, -3},  {5, -1, 2, -3},   {5, 1, -2, -3},
        {-5, -1, 2, 3},  {7, 1, 3, 2},    {8, 1, 3, 3},    {-7, 1, 3, -2},   {-8, 1, 3, -3},
        {1, 1, 0, -1},   {0, 5, 0, -1},   {0, 5, 7, 0},    {3, 1, 6, 1},     {-3, 1, 6, -1},
        // The product overflows 32 bits; the 64-bit intermediate does not.
        {100000, 100000, 100000, 100000}, {INT_MAX, 2, 4, 1073741824},
        {INT_MIN, 1, 1, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(ArithTest, DivAndModTruncateTowardZero)
{
    // Quotient and remainder fit together: -3 * 2 + -1 is -7.
    EXPECT_EQ(div(-7, 2), -3);
    EXPECT_EQ(mod(-7, 2), -1);
    EXPECT_EQ(div(7, -2), -3);
    EXPECT_EQ(mod(7, -2), 1);
    EXPECT_EQ(div(-7, -2), 3);
}

TEST(RandomTest, StaysInRangeAndRepeatsForASeed)
{
    Random random(42);
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(1), 0);
    EXPECT_EQ(random.below(-5), 0);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.below(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    random = Random(42);
    // The three calls from the start are repeated so that both generators go through the same
    // sequence, whether or not such calls use up a number.
    random.below(0);
    random.below(1);
    random.below(-5);
    for (int v : first)
        ASSERT_EQ(random.below(7), v);
}

} // namespace
} // namespace vistrel
