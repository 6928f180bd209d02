/*
 * Drives PictureLookahead with made-up sequences and compares, call by call, the numbers of the
 * pictures it chooses. Sequence supplies both functions a lookahead is built from, one that pulls
 * the next entry and one that tells an entry's shape, and counts the calls to each. check() runs
 * one Case: it calls choose() once per expected answer, going round the asks, and compares the
 * written results. The tables hold the rules for pairs and for matching shapes; the two tests
 * after them look at how much is read ahead and at forgetting a picture.
 */
#include "show/PictureLookahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistrel {
namespace {

// The shape is the screen's own; the first flag allows pairs, the second asks for pictures of that
// shape first.
constexpr ScreenAsk kWidePairing{PictureShape::Landscape, true, false};
constexpr ScreenAsk kTallPairing{PictureShape::Portrait, true, false};
constexpr ScreenAsk kWide{PictureShape::Landscape, false, false};
constexpr ScreenAsk kWideMatching{PictureShape::Landscape, false, true};
constexpr ScreenAsk kTallMatching{PictureShape::Portrait, false, true};
constexpr ScreenAsk kWideMatchingPairing{PictureShape::Landscape, true, true};

// A sequence written as shapes, one letter a picture (P portrait, L landscape, ? not
// readable), picture i (from 1) being entry i; once through, or round and round.
class Sequence {
public:
    Sequence(std::string shapes, bool cycles) : shapes_(std::move(shapes)), cycles_(cycles) {}

    // Both functions hold `this`, so the Sequence must outlive the lookahead and stay where it is;
    // the tests declare it first, so it is destroyed last.
    PictureLookahead lookahead()
    {
        return PictureLookahead(
            [this]() -> std::optional<PictureEntry> {
                ++pulled_;
                // Wrapping comes before the test for the end, so a cycling sequence ends only if
                // it has no pictures at all.
                if (next_ == shapes_.size() && cycles_)
                    next_ = 0;
                if (next_ == shapes_.size())
                    return std::nullopt;
                // Raising next_ first numbers the pictures from 1; the shape function takes the 1
                // off again.
                return PictureEntry{int(++next_), {}};
            },
            [this](const PictureEntry& entry) {
                ++shapesRead_;
                switch (shapes_[std::size_t(entry.index - 1)]) {
                case 'P': return PictureShape::Portrait;
                case 'L': return PictureShape::Landscape;
                default: return PictureShape::Unknown;
                }
            });
    }

    int pulled_ = 0;
    int shapesRead_ = 0;

private:
    std::string shapes_;
    bool cycles_;
    std::size_t next_ = 0;
};

// "1", or "1+3" for a pair, or "-" for nothing.
std::string written(const std::vector<PictureEntry>& chosen)
{
    std::string text;
    for (const PictureEntry& entry : chosen)
        text += (text.empty() ? "" : "+") + std::to_string(entry.index);
    return text.empty() ? "-" : text;
}

struct Case {
    const char* what;
    std::string shapes;
    bool cycles;
    std::vector<ScreenAsk> asks; // in turn, again and again
    std::vector<std::string> chosen;
};

void check(const Case& c)
{
    Sequence sequence(c.shapes, c.cycles);
    PictureLookahead lookahead = sequence.lookahead();
    std::vector<std::string> chosen;
    // The expected answers set the number of calls: with two asks, calls 0 and 2 use the first, 1
    // and 3 the second.
    for (std::size_t i = 0; i < c.chosen.size(); ++i)
        chosen.push_back(written(lookahead.choose(c.asks[i % c.asks.size()])));
    EXPECT_EQ(chosen, c.chosen) << c.what;
}

TEST(PictureLookaheadTest, TwoPicturesOfTheOtherShapeArePairedAndThoseBetweenKeepTheirTurn)
{
    // Marks the edge of the reach: nine landscapes between put the partner at entry 11, ten after
    // the first, and they pair; ten between put it at 12, and entry 1 shows alone.
    const std::string tenLandscapes(10, 'L');
    const Case cases[] = {
        {"a landscape between two portraits", "PLPL", false, {kWidePairing}, {"1+3", "2", "4", "-"}},
        {"two landscapes between", "PLLPP", false, {kWidePairing}, {"1+4", "2", "3", "5"}},
        {"the partner the tenth after", "P" + tenLandscapes.substr(1) + "P", false, {kWidePairing},
         {"1+11", "2"}},
        {"the partner out of reach", "P" + tenLandscapes + "P", false, {kWidePairing}, {"1", "2"}},
        {"a portrait screen pairs landscapes", "LPL", false, {kTallPairing}, {"1+3", "2"}},
        {"a landscape screen shows a landscape alone", "LL", false, {kWidePairing}, {"1", "2"}},
        {"an unreadable picture is no partner", "P?P", false, {kWidePairing}, {"1+3", "2"}},
        {"a lone portrait is not paired with itself", "PLL", true, {kWidePairing}, {"1", "2", "3", "1"}},
        {"pairs off", "PLP", false, {kWide}, {"1", "2", "3"}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(PictureLookaheadTest, EachScreenPrefersItsOwnShapeWithinReachAndWhatItPassesOverGoesToTheNextTaker)
{
    // The portrait is entry 12: one too far while entry 1 is the oldest, within reach once 1 is
    // gone and 2 is the oldest.
    const std::string elevenLandscapes(11, 'L');
    const Case cases[] = {
        {"portrait then landscape screen", "LLPL", false, {kTallMatching, kWideMatching},
         {"3", "1", "2", "4"}},
        {"the portrait screen's picture out of reach, then within it", elevenLandscapes + "P", false,
         {kTallMatching}, {"1", "12", "2"}},
        {"one screen taking twice gets what it passed over", "LP", false, {kTallMatching}, {"2", "1", "-"}},
        {"a pair suits a landscape screen", "PLP", false, {kWideMatchingPairing}, {"1+3", "2"}},
        {"an unreadable picture goes to whoever asks", "?P", false, {kTallMatching}, {"1", "2"}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(PictureLookaheadTest, WithoutPairsOrShapesNothingIsReadAhead)
{
    Sequence sequence("PLPLP", false);
    PictureLookahead lookahead = sequence.lookahead();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(written(lookahead.choose(kWide)), std::to_string(i));
        // One pull a choice: a queue filled early would make this count run ahead of i.
        EXPECT_EQ(sequence.pulled_, i);
    }
    EXPECT_EQ(sequence.shapesRead_, 0);
}

TEST(PictureLookaheadTest, AFailedPictureIsForgottenWhereItWaits)
{
    Sequence sequence("PLPL", true);
    PictureLookahead lookahead = sequence.lookahead();
    EXPECT_EQ(written(lookahead.choose(kWidePairing)), "1+3"); // 2 and 4 wait
    lookahead.forget({2, {}});
    EXPECT_EQ(written(lookahead.choose(kWidePairing)), "4");
}

} // namespace
} // namespace vistrel
