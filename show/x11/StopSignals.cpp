#include "show/x11/StopSignals.h"

#include <atomic>
#include <cassert>

namespace vistrel {

namespace {

// Lock-free, so the handler may read it.
std::atomic<const WakePipe*> stopPipe = nullptr;

void onStopSignal(int)
{
    if (const WakePipe* pipe = stopPipe.load())
        pipe->wake();
}

} // namespace

StopSignals::StopSignals()
{
    assert(!stopPipe.load());
    stopPipe = &pipe_;
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits restart; the poll loop sees the pipe instead.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGINT, &action, &oldInt_);
}

StopSignals::~StopSignals()
{
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
    stopPipe = nullptr;
}

} // namespace vistrel
