/*
 * Runs a real poll loop against what can wake or end it: the pipe of a stop signal, a request from
 * a worker thread, the timer and the hook called before a wait. In the loop tests run() blocks
 * until a callback calls quit(), so a wake-up that gets lost shows as a hang, not as a failed
 * check.
 */
#include "show/x11/HostedThreads.h"
#include "show/x11/PollLoop.h"
#include "show/x11/StopSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vistrel {
namespace {

TEST(PollLoopTest, AStopSignalEndsTheLoopWhileTheTimerIsAnHourAway)
{
    // Must exist before the thread sends SIGTERM, whose default action would end the test process.
    const StopSignals stop;
    PollTimer timer;
    timer.setInterval(3600 * 1000);
    timer.setEnabled(true);
    bool fired = false;
    timer.setOnTimer([&] { fired = true; });
    PollLoop loop(timer);
    loop.watch(stop.fd(), [&] {
        if (stop.take())
            loop.quit();
    });
    // From another thread while the loop sleeps, as a host's SIGTERM comes.
    std::thread host([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Sent to the process, not to this thread as raise() would, so the kernel may deliver it
        // on either thread.
        kill(getpid(), SIGTERM);
    });
    loop.run();
    host.join();
    EXPECT_FALSE(fired);
}

// Global because a signal handler is a plain function pointer: its lambda can capture nothing.
int previousHandlerCalls = 0;

TEST(PollLoopTest, StopSignalsTurnSigtermAndSigintIntoThePipeAndGiveTheOldHandlersBack)
{
    struct sigaction mine{};
    mine.sa_handler = [](int) { ++previousHandlerCalls; };
    struct sigaction oldTerm{}, oldInt{};
    sigaction(SIGTERM, &mine, &oldTerm);
    sigaction(SIGINT, &mine, &oldInt);
    {
        // The inner scope matters: leaving it destroys stop, which puts the handlers of mine back
        // for the raise() below.
        const StopSignals stop;
        EXPECT_FALSE(stop.take());
        for (const int signal : {SIGTERM, SIGINT}) {
            raise(signal);
            EXPECT_TRUE(stop.take()) << signal;
            EXPECT_FALSE(stop.take()) << "a signal is taken once";
        }
    }
    EXPECT_EQ(previousHandlerCalls, 0);
    raise(SIGTERM);
    EXPECT_EQ(previousHandlerCalls, 1);
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
}

TEST(PollLoopTest, AWorkersRequestWakesTheLoopAndRunsOnTheMainThread)
{
    HostedThreads& threads = HostedThreads::instance();
    PollTimer timer; // disabled: only the worker can wake the loop
    PollLoop loop(timer);
    loop.watch(threads.fd(), [&] { threads.processMessages(); });
    std::atomic<bool> ranOnMain = false;
    std::thread worker([&] {
        threads.runOnMainThread([&] {
            ranOnMain = threads.isMainThread();
            loop.quit();
        });
    });
    loop.run();
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(PollLoopTest, TheTimerFiresThroughTheWaitAndWorkBeforeEachWaitRuns)
{
    PollTimer timer;
    PollLoop loop(timer);
    int fired = 0, waits = 0;
    timer.setOnTimer([&] {
        if (++fired == 3)
            loop.quit();
    });
    timer.setInterval(1);
    timer.setEnabled(true);
    loop.setBeforeWait([&] { ++waits; });
    loop.run();
    EXPECT_EQ(fired, 3);
    // A firing needs a wait before it, and the hook runs ahead of that wait, so three firings mean
    // at least three calls.
    EXPECT_GE(waits, 3);
}

TEST(PollLoopTest, AQuitBeforeWaitingEndsTheLoopWithoutWaiting)
{
    PollTimer timer; // disabled: a wait would never end
    PollLoop loop(timer);
    int waits = 0;
    loop.setBeforeWait([&] {
        ++waits;
        loop.quit();
    });
    loop.run();
    EXPECT_EQ(waits, 1);
}

} // namespace
} // namespace vistrel
