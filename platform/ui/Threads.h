#pragma once

#include <cstdint>
#include <functional>

namespace vistrel {

// Thread services. Workers hand code to the main thread through one request queue; the
// queue is drained by the Qt event loop (when an application object exists), by
// ProcessMainThreadRequests, and by every WaitServing on the main thread.

// The main thread is the one that loaded the program.
bool IsMainThread();

// From a worker: runs `code` on the main thread, after the requests queued before it,
// and returns when it has run; an exception it raises is raised again here. On the
// main thread: runs `code` at once.
void RunOnMainThread(const std::function<void()>& code);

// Main thread: runs every queued request, then returns.
void ProcessMainThreadRequests();

// Main thread: serves requests until `done` holds. `done` is tested before waiting,
// after every served request, and at least every few milliseconds.
void WaitServing(const std::function<bool()>& done);

// Milliseconds since an arbitrary start (monotonic), wrapping at 32 bits.
std::uint32_t TickCount();

// Scheduling weight of the calling thread as a nice value (-20 highest .. 19 lowest).
// Raising it needs privileges the program usually lacks; a refusal is ignored, the
// thread then keeps the priority it has.
void SetCurrentThreadNice(int nice);

} // namespace vistrel
