/*
 * Plays lists of pointer positions into MouseMoveRule and checks which report, if any, ends the
 * show.
 */
#include "show/MouseMoveRule.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vistrel {
namespace {

TEST(MouseMoveRule, EndsOnlyAtThreePixelsFromTheFirstReportedPosition)
{
    using Moves = std::vector<std::pair<int, int>>;
    // Each axis counts by itself: {102, 102} is 2 + 2 away from {100, 100} and still keeps the
    // show running.
    const struct {
        const char* what;
        Moves moves;
        int endsAt; // index of the move that ends the show, -1 for none
    } cases[] = {
        {"first report only records", {{500, 500}}, -1},
        {"two pixels on both axes keep it", {{100, 100}, {102, 102}, {98, 98}}, -1},
        {"three to the right", {{100, 100}, {103, 100}}, 1},
        {"three up", {{100, 100}, {100, 97}}, 1},
        {"small steps add up: the origin stays", {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, 3},
        {"back and forth within two", {{0, 0}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}, -1},
        {"far jump", {{0, 0}, {-400, 900}}, 1},
    };
    for (const auto& c : cases) {
        // A rule remembers its first position, so each case needs a new one.
        MouseMoveRule rule;
        int endedAt = -1;
        // Stops at the first true answer, so endedAt is the earliest ending move.
        for (int i = 0; i < int(c.moves.size()) && endedAt < 0; ++i)
            if (rule.endsShow(c.moves[i].first, c.moves[i].second))
                endedAt = i;
        EXPECT_EQ(endedAt, c.endsAt) << c.what;
    }
}

} // namespace
} // namespace vistrel
