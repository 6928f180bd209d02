/*
 * Paces a transition from a detached thread: each step is sent to the main thread, and the worker
 * sleeps for what the step left of its delay. The step's result says whether to go on, finish or
 * leave. However the loop ends, the completion still goes to the main thread, where a failure
 * caught in a step reaches the component if it is still attached.
 */
#include "picshow/AnimateThread.h"

#include "picshow/PicShow.h"

#include <chrono>
#include <exception>
#include <thread>

namespace vistrel {

std::optional<std::string> FailureOf(const std::function<void()>& code)
{
    try {
        code();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "the transition failed for an unknown reason";
    }
    return std::nullopt;
}

std::shared_ptr<TAnimateThread> TAnimateThread::Start(TCustomPicShow& show, ThreadServices& threads,
                                                      TThreadPriority priority)
{
    auto worker = std::make_shared<TAnimateThread>(show, threads, priority);
    // The thread holds its own reference and drops it when it ends: it frees itself.
    std::thread([self = worker] { self->run(); }).detach();
    return worker;
}

TAnimateThread::TAnimateThread(TCustomPicShow& show, ThreadServices& threads,
                               TThreadPriority priority)
    : threads_(threads), priority_(priority), show_(&show)
{
}

void TAnimateThread::Terminate()
{
    {
        // Setting the flag under the mutex keeps it from slipping between sleepFor's test and its
        // wait, which would lose the wake-up.
        std::lock_guard lock(sleepMutex_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TAnimateThread::run()
{
    threads_.setCurrentThreadPriority(priority_);
    while (!terminated_) {
        const std::uint32_t t0 = threads_.tickCount();
        StepResult result;
        threads_.runOnMainThread([&] { result = stepOnMain(); });
        if (result.next == Next::Leave)
            break;
        // With a delay of 40, a step that took 15 leaves a sleep of 25. Unsigned subtraction stays
        // right when the counter wraps.
        const std::uint32_t elapsed = threads_.tickCount() - t0;
        if (result.next == Next::EndReached)
            Terminate();
        else if (elapsed < result.delay)
            sleepFor(result.delay - elapsed);
    }
    threads_.runOnMainThread([&] { completeOnMain(); });
}

TAnimateThread::StepResult TAnimateThread::stepOnMain()
{
    // An empty result means Leave.
    if (!show_ || show_->manual_ || show_->stopping_ || show_->destroying_)
        return {};
    inStep_ = true;
    failure_ = FailureOf([this] { show_->StepProgress(); });
    inStep_ = false;
    // A handler of the step may have stopped or destroyed the component (Detach).
    if (failure_ || !show_)
        return {};
    return {show_->EndReached() ? Next::EndReached : Next::Continue, show_->delay_};
}

void TAnimateThread::completeOnMain()
{
    ended_ = true;
    if (!show_)
        return;
    // The link is cut before the call, and Ended() is already true while workerEnded runs.
    TCustomPicShow* show = show_;
    show_ = nullptr;
    show->workerEnded(failure_ ? &*failure_ : nullptr);
}

void TAnimateThread::sleepFor(std::uint32_t ms)
{
    std::unique_lock lock(sleepMutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return terminated_.load(); });
}

} // namespace vistrel
