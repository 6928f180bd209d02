/*
 * Checks that work handed over by worker threads runs on the main thread, that its exceptions come
 * back to the caller, and that the tick counter moves in milliseconds. A worker's request waits
 * until the main thread serves it, so the tests call WaitServing until an atomic counter or flag
 * says the workers are done, and join them only then; joining first would deadlock.
 */
#include "platform/ui/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vistrel {
namespace {

TEST(MainThreadRequests, RunOnTheMainThreadInEachWorkersOrder)
{
    constexpr int kWorkers = 4, kRequests = 50;
    std::vector<std::pair<int, int>> ran; // touched only on the main thread
    std::atomic<int> finished = 0;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            // The request holds i by reference, which is right only because RunOnMainThread
            // returns after the request has run.
            for (int i = 0; i < kRequests; ++i)
                RunOnMainThread([&] {
                    allOnMain = allOnMain && IsMainThread();
                    ran.emplace_back(w, i);
                });
            ++finished;
        });
    WaitServing([&] { return finished == kWorkers; });
    for (auto& t : workers)
        t.join();
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(ran.size(), std::size_t(kWorkers * kRequests));
    // Workers may interleave freely, but each one's own requests must arrive as 0, 1, 2 and so on.
    std::vector<int> next(kWorkers, 0);
    for (auto [w, i] : ran)
        ASSERT_EQ(i, next[w]++) << "worker " << w;
}

TEST(MainThreadRequests, FailureIsRaisedAgainInTheWorker)
{
    std::string caught;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        try {
            RunOnMainThread([] { throw std::runtime_error("no such picture"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        done = true;
    });
    WaitServing([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(caught, "no such picture");
}

TEST(MainThreadRequests, MainThreadRunsItsOwnRequestAtOnce)
{
    bool ran = false;
    RunOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(IsMainThread());
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = IsMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
}

TEST(TickCount, AdvancesInMilliseconds)
{
    const std::uint32_t t0 = TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Unsigned subtraction survives a wrap of the counter: 5 - 0xFFFFFFFB is 10.
    const std::uint32_t elapsed = TickCount() - t0;
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
} // namespace vistrel
