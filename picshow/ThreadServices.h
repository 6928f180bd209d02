#pragma once

#include <cstdint>
#include <functional>

namespace vistrel {

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// What the transition run needs from the window system's thread services. One object
// serves the whole process and outlives every component and worker.
class ThreadServices {
public:
    virtual ~ThreadServices() = default;

    virtual bool isMainThread() const = 0;
    // From a worker: runs `code` on the main thread, in order with other requests,
    // and returns when it has run. On the main thread: runs it at once.
    virtual void runOnMainThread(const std::function<void()>& code) = 0;
    // Main thread: serves the workers' requests until `done` holds. `done` is tested
    // before waiting and after each served request.
    virtual void waitServing(const std::function<bool()>& done) = 0;
    // Main thread: runs every pending message handler and request, then returns.
    virtual void processMessages() = 0;
    // Milliseconds since an arbitrary start, wrapping at 32 bits.
    virtual std::uint32_t tickCount() const = 0;
    // Called on a worker as it starts.
    virtual void setCurrentThreadPriority(TThreadPriority priority) = 0;
};

} // namespace vistrel
