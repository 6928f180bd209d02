#pragma once

#include "picshow/PlainThreads.h"

namespace vistrel {

// The engine's thread services under Qt: the plain ones, with the workers' requests
// also drained by Qt's event loop, so they run while the main thread sits in it.
class PlatformThreads final : public PlainThreads {
public:
    // The process-wide object, never destroyed (see PlainThreads::instance).
    static PlatformThreads& instance();

    // Qt's pending events, then the workers' requests.
    void processMessages() override;

protected:
    void posted() override;

private:
    PlatformThreads() : PlainThreads(loadingThread()) {}
};

} // namespace vistrel
