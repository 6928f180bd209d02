/*
 * Tests how worker threads hand work to the test's own thread, which counts as the main one. A
 * worker's runOnMainThread blocks until that thread has run the request inside waitServing or
 * processMessages. Tests with a blocked worker therefore serve requests first and join afterwards.
 * The last test checks the millisecond counter.
 */
#include "picshow/PlainThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vistrel {
namespace {

TEST(PlainThreads, RequestsRunOnTheMainThreadInEachWorkersOrder)
{
    constexpr int kWorkers = 4, kRequests = 50;
    PlainThreads threads;
    std::vector<std::pair<int, int>> ran; // touched only on the main thread
    std::atomic<int> finished = 0;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            // The request can hold i by reference because the call returns only after it has run,
            // so i does not move on underneath it.
            for (int i = 0; i < kRequests; ++i)
                threads.runOnMainThread([&] {
                    allOnMain = allOnMain && threads.isMainThread();
                    ran.emplace_back(w, i);
                });
            ++finished;
        });
    // Joining before this would hang, as the workers are blocked until their requests are served
    // here.
    threads.waitServing([&] { return finished == kWorkers; });
    for (auto& t : workers)
        t.join();
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(ran.size(), std::size_t(kWorkers * kRequests));
    std::vector<int> next(kWorkers, 0);
    // Workers may interleave freely, but the numbers of one worker must come as 0, 1, 2 and so on.
    for (auto [w, i] : ran)
        ASSERT_EQ(i, next[w]++) << "worker " << w;
}

TEST(PlainThreads, FailureIsRaisedAgainInTheWorker)
{
    PlainThreads threads;
    std::string caught;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        try {
            threads.runOnMainThread([] { throw std::runtime_error("no such picture"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        // Set after the catch, so the main thread stops serving only once caught has its final
        // value.
        done = true;
    });
    threads.waitServing([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(caught, "no such picture");
}

TEST(PlainThreads, MainThreadRunsItsOwnRequestAtOnce)
{
    PlainThreads threads;
    bool ran = false;
    threads.runOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(threads.isMainThread());
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = threads.isMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
}

// processMessages runs what is pending and returns without waiting for more.
TEST(PlainThreads, ProcessMessagesServesWhatIsPending)
{
    PlainThreads threads;
    std::atomic<bool> posted = false;
    bool ran = false;
    threads.processMessages(); // nothing pending: returns at once
    std::thread worker([&] {
        threads.runOnMainThread([&] { ran = true; });
        posted = true; // only once the request has run
    });
    // A plain bool is enough, since the request that sets it runs inside processMessages on this
    // same thread.
    while (!ran)
        threads.processMessages();
    worker.join();
    EXPECT_TRUE(posted);
}

TEST(PlainThreads, TickCountAdvancesInMilliseconds)
{
    const PlainThreads threads;
    const std::uint32_t t0 = threads.tickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Unsigned subtraction gives the right difference even if the counter wraps between the two
    // readings.
    const std::uint32_t elapsed = threads.tickCount() - t0;
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
} // namespace vistrel
