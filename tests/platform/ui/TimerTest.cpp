/*
 * Checks when a timer fires: not while disabled, on the main thread once enabled, and with an
 * interval that starts anew on disabling and enabling but not on enabling alone. Ticks arrive
 * while messages are processed, so the tests pump them in short loops, with a time limit that ends
 * the loop when no tick comes.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace vistrel {
namespace {

// Serves messages until `done` holds or `ms` have passed; returns whether it held.
template <typename Done>
bool serveUntil(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        Application::processMessages();
        QThread::msleep(1);
    }
    // Asked once more, because the last messages served may have fulfilled it just as the time ran
    // out.
    return done();
}

TEST(Timer, FiresOnTheMainThreadOnlyWhileEnabled)
{
    Timer timer(5);
    int ticks = 0;
    bool onMainThread = true;
    timer.setOnTimer([&] {
        ++ticks;
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });

    EXPECT_FALSE(timer.enabled());
    // A condition that never holds makes this a plain 40 ms of serving, eight of the timer's
    // intervals.
    serveUntil([] { return false; }, 40);
    EXPECT_EQ(ticks, 0) << "a disabled timer never fires";

    timer.setEnabled(true);
    EXPECT_TRUE(timer.enabled());
    EXPECT_TRUE(serveUntil([&] { return ticks >= 3; }, 2000));
    EXPECT_TRUE(onMainThread);

    timer.setEnabled(false);
    const int ticksWhenDisabled = ticks;
    serveUntil([] { return false; }, 40);
    EXPECT_EQ(ticks, ticksWhenDisabled);
}

TEST(Timer, EnablingAnEnabledTimerDoesNotRestartItsInterval)
{
    Timer timer(60);
    int ticks = 0;
    timer.setOnTimer([&] { ++ticks; });
    timer.setEnabled(true);
    // Re-enabling every few milliseconds would starve a restarting timer for ever.
    QElapsedTimer clock;
    clock.start();
    while (ticks == 0 && clock.elapsed() < 2000) {
        timer.setEnabled(true);
        Application::processMessages();
        QThread::msleep(2);
    }
    EXPECT_GE(ticks, 1);
}

TEST(Timer, DisablingAndEnablingStartsTheIntervalAnew)
{
    Timer timer(60);
    int ticks = 0;
    timer.setOnTimer([&] { ++ticks; });
    timer.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    // 300 ms would hold five intervals of 60 ms, but a restart every few milliseconds lets none of
    // them finish.
    while (clock.elapsed() < 300) {
        timer.setEnabled(false);
        timer.setEnabled(true);
        Application::processMessages();
        QThread::msleep(2);
    }
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace vistrel
