/*
 * Drives PollTimer with a clock that the test moves by hand, so intervals pass without sleeping
 * and timeouts are exact. A test advances now_, calls fireIfDue() as a poll loop would after
 * waking, and checks fired_ and timeout().
 */
#include "show/x11/PollTimer.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

using namespace std::chrono_literals;

class PollTimerTest : public testing::Test {
protected:
    // Declared before timer_, whose clock function reads it through this.
    PollTimer::Clock::time_point now_{};
    PollTimer timer_{[this] { return now_; }};
    int fired_ = 0;

    void SetUp() override { timer_.setOnTimer([this] { ++fired_; }); }
    void start(int ms)
    {
        timer_.setInterval(ms);
        timer_.setEnabled(true);
    }
};

TEST_F(PollTimerTest, FiresOnceEachIntervalAndTellsThePollHowLongToWait)
{
    EXPECT_EQ(timer_.timeout(), -1) << "a disabled timer lets the poll wait for ever";
    start(100);
    EXPECT_EQ(timer_.timeout(), 100);
    now_ += 60ms;
    timer_.fireIfDue();
    EXPECT_EQ(fired_, 0);
    EXPECT_EQ(timer_.timeout(), 40);
    now_ += 40ms;
    EXPECT_EQ(timer_.timeout(), 0);
    timer_.fireIfDue();
    // A second call at the same instant must not fire: the first one already began the next
    // interval.
    timer_.fireIfDue();
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(timer_.timeout(), 100);
}

TEST_F(PollTimerTest, PartOfAMillisecondLeftRoundsUpSoThePollDoesNotSpin)
{
    start(10);
    now_ += 9500us;
    // 0.5 ms is left. Rounded down to 0, the poll would return at once, again and again, until the
    // timer is due.
    EXPECT_EQ(timer_.timeout(), 1);
}

TEST_F(PollTimerTest, ALongHoldUpGivesOneFiringAndTheNextIntervalCountsFromThen)
{
    // A process stopped for ten seconds (SIGSTOP) and continued.
    start(100);
    now_ += 10s;
    for (int i = 0; i < 5; ++i)
        timer_.fireIfDue();
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(timer_.timeout(), 100);
}

TEST_F(PollTimerTest, EnablingOrANewIntervalStartsAnewButTheSameStateChangesNothing)
{
    start(100);
    now_ += 70ms;
    // Already enabled, so the running interval goes on: 100 - 70 = 30 ms are left.
    timer_.setEnabled(true);
    EXPECT_EQ(timer_.timeout(), 30);
    timer_.setInterval(50);
    EXPECT_EQ(timer_.timeout(), 50);
    timer_.setEnabled(false);
    now_ += 1s;
    timer_.fireIfDue();
    EXPECT_EQ(fired_, 0);
    timer_.setEnabled(true);
    EXPECT_EQ(timer_.timeout(), 50);
    // A negative interval is stored as 0.
    timer_.setInterval(-5);
    EXPECT_EQ(timer_.interval(), 0);
}

TEST_F(PollTimerTest, AHeldTimerNeverFiresAndStartsAnewWhenReleased)
{
    start(100);
    now_ += 80ms;
    timer_.setHeld(true);
    EXPECT_EQ(timer_.timeout(), -1);
    now_ += 1s;
    timer_.fireIfDue();
    EXPECT_EQ(fired_, 0);
    timer_.setHeld(false);
    EXPECT_EQ(timer_.timeout(), 100);
}

TEST_F(PollTimerTest, AHandlerThatDisablesTheTimerKeepsItDisabled)
{
    // Replaces the handler set in SetUp(), so it has to count the firing itself.
    timer_.setOnTimer([this] {
        ++fired_;
        timer_.setEnabled(false);
    });
    start(10);
    now_ += 10ms;
    timer_.fireIfDue();
    now_ += 10ms;
    timer_.fireIfDue();
    EXPECT_EQ(fired_, 1);
    EXPECT_FALSE(timer_.enabled());
    EXPECT_EQ(timer_.timeout(), -1);
}

} // namespace
} // namespace vistrel
