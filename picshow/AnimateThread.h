#pragma once

#include "picshow/ThreadServices.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vistrel {

class TCustomPicShow;

// Runs `code` and gives the text of what it threw, or nothing when it did not throw:
// how the run reports a failed handler instead of passing it to a thread.
std::optional<std::string> FailureOf(const std::function<void()>& code);

// The worker of a threaded transition run. It only paces the run: every step and the
// completion run on the main thread through ThreadServices, and every decision that
// reads the component (Manual, Stopping, the end test, Delay) is taken there too, so
// the worker never touches the component itself. It frees itself after its
// completion has run on the main thread.
class TAnimateThread : public std::enable_shared_from_this<TAnimateThread> {
public:
    // Starts a worker for `show` at once (main thread).
    static std::shared_ptr<TAnimateThread> Start(TCustomPicShow& show, ThreadServices& threads,
                                                 TThreadPriority priority);

    // Main thread. Asks the worker to end; wakes it from its sleep.
    void Terminate();
    // Main thread. Cuts the worker off from its component: its pending requests and
    // its completion then do nothing.
    void Detach() { show_ = nullptr; }
    // Main thread. Whether the worker's completion has run.
    bool Ended() const { return ended_; }
    // Main thread. Whether a step of this worker is running right now (an event
    // handler of that step must not wait for the worker).
    bool InStep() const { return inStep_; }

    TAnimateThread(TCustomPicShow& show, ThreadServices& threads, TThreadPriority priority);

private:
    enum class Next { Continue, EndReached, Leave };
    struct StepResult {
        Next next = Next::Leave;
        std::uint16_t delay = 0;
    };

    void run();
    StepResult stepOnMain();
    void completeOnMain();
    void sleepFor(std::uint32_t ms);

    ThreadServices& threads_;
    const TThreadPriority priority_;
    std::atomic<bool> terminated_ = false;
    std::mutex sleepMutex_;
    std::condition_variable wake_;

    // Main thread only.
    TCustomPicShow* show_;
    bool ended_ = false;
    bool inStep_ = false;
    std::optional<std::string> failure_;
};

} // namespace vistrel
