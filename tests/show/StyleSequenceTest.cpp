/*
 * Pins down which numbers a style sequence yields: stepping cycles through 1 to 127 beginning
 * after the configured start, a random choice stays in that range and wins over stepping, and with
 * both switched off next() yields nothing.
 */
#include "show/StyleSequence.h"


#include <gtest/gtest.h>

#include <set>

namespace vistrel {
namespace {

// A start of 125 gives 126, 127, 1, 2. A start past the range, such as 200, continues at 1 just as
// 127 does.
TEST(StyleSequence, SteppingStartsAfterTxStyleAndWrapsAfter127)
{
    const struct {
        std::int32_t txStyle;
        std::vector<int> styles;
    } cases[] = {
        {0, {1, 2, 3}},
        {125, {126, 127, 1, 2}},
        {126, {127, 1}},
        {127, {1, 2}},
        {200, {1, 2}},
        {-5, {1, 2}}, // below 0 starts at 1 like 0 does
    };
    for (const auto& c : cases) {
        Random random;
        StyleSequence sequence(false, true, c.txStyle);
        for (int expected : c.styles)
            EXPECT_EQ(sequence.next(random), std::optional<std::uint8_t>(expected)) << "TxStyle " << c.txStyle;
    }
}

TEST(StyleSequence, FullCycleVisitsEveryStyleOnce)
{
    Random random;
    StyleSequence sequence(false, true, 0);
    std::set<int> seen;
    // 127 calls that give 127 distinct values between 1 and 127 leave no room for a repeat or a
    // gap.
    for (int i = 0; i < 127; ++i)
        seen.insert(*sequence.next(random));
    EXPECT_EQ(seen.size(), 127u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 127);
}

TEST(StyleSequence, NeitherRandomNorSteppingLeavesTheStyleAlone)
{
    Random random;
    StyleSequence sequence(false, false, 42);
    EXPECT_EQ(sequence.next(random), std::nullopt);
    EXPECT_EQ(sequence.next(random), std::nullopt);
    EXPECT_EQ(sequence.styleNumber(), 42);
}

TEST(StyleSequence, RandomChoiceCoversOneTo127AndOverridesStepping)
{
    // The fixed seed makes the run repeatable. 20000 draws over 127 styles average about 157 each,
    // so an even choice leaves practically none unseen.
    Random random(12345);
    StyleSequence sequence(true, true, 0);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int style = *sequence.next(random);
        ASSERT_GE(style, 1);
        ASSERT_LE(style, 127);
        EXPECT_EQ(sequence.styleNumber(), style);
        seen.insert(style);
    }
    EXPECT_EQ(seen.size(), 127u);
}

TEST(StyleSequence, AFixedStyleEveryTime)
{
    for (const std::uint8_t style : {0, 1, 127}) {
        Random random;
        StyleSequence sequence = StyleSequence::fixed(style);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sequence.next(random), std::optional<std::uint8_t>(style)) << int(style);
    }
}

} // namespace
} // namespace vistrel
