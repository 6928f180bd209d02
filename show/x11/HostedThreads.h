#pragma once

#include "picshow/PlainThreads.h"
#include "show/x11/WakePipe.h"

namespace vistrel {

// The engine's thread services for the hosted show: the plain ones, with each worker's
// request also waking the poll loop, which drains it (processMessages) when its
// descriptor turns readable.
class HostedThreads final : public PlainThreads {
public:
    // The process-wide object, never destroyed (see PlainThreads::instance).
    static HostedThreads& instance();

    // Readable once a worker has posted a request.
    int fd() const { return pipe_.fd(); }
    // Empties the pipe, then runs every pending request.
    void processMessages() override;

protected:
    void posted() override;

private:
    HostedThreads() : PlainThreads(loadingThread()) {}

    WakePipe pipe_;
};

} // namespace vistrel
