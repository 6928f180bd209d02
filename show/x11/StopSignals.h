#pragma once

#include "show/x11/WakePipe.h"

#include <signal.h>

namespace vistrel {

// SIGTERM and SIGINT, the way hosts end a saver, turned into a readable pipe for the
// poll loop instead of ending the process where it stands. The previous handlers come
// back when the object goes; one object at a time.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable once a stop signal arrived.
    int fd() const { return pipe_.fd(); }
    // Whether a stop signal arrived since the last call.
    bool take() const { return pipe_.drain(); }
    // Whether a stop signal arrived that take() has not taken yet; leaves it for take().
    bool pending() const { return pipe_.woken(); }

private:
    WakePipe pipe_;
    struct sigaction oldTerm_{};
    struct sigaction oldInt_{};
};

} // namespace vistrel
