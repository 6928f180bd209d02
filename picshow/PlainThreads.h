#pragma once

#include "picshow/ThreadServices.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vistrel {

// Thread services without a window system. Workers post code to a queue that the main
// thread drains while it waits (waitServing) or when asked to (processMessages).
class PlainThreads : public ThreadServices {
public:
    // The process-wide object, whose main thread is the one that loaded the program.
    // Never destroyed: a worker cut off from its component may still be waiting in it for
    // its last request while the process exits, and destroying a condition variable that
    // has a waiter blocks for ever.
    static PlainThreads& instance();

    // The calling thread is the main thread.
    PlainThreads();
    PlainThreads(const PlainThreads&) = delete;
    PlainThreads& operator=(const PlainThreads&) = delete;

    bool isMainThread() const override;
    // An exception `code` raises on the main thread is raised again in the worker.
    void runOnMainThread(const std::function<void()>& code) override;
    // Also wakes at least every few milliseconds to test `done`.
    void waitServing(const std::function<bool()>& done) override;
    void processMessages() override;
    std::uint32_t tickCount() const override;
    // Raising a priority needs privileges the program usually lacks; a refusal is
    // ignored, the thread then keeps the priority it has.
    void setCurrentThreadPriority(TThreadPriority priority) override;

protected:
    explicit PlainThreads(std::thread::id mainThread);
    // The thread that loaded the program.
    static std::thread::id loadingThread();

    // Called on the worker after it posted a request, before it waits: a main thread
    // that sleeps somewhere else (an event loop) is woken here to drain the queue.
    virtual void posted() {}

private:
    struct Request;

    Request* take();
    Request* takeLocked();
    void serve(Request& request);

    const std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::condition_variable served_;
    std::deque<Request*> pending_;
};

} // namespace vistrel
