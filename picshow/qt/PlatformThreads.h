#pragma once

#include "picshow/ThreadServices.h"

namespace vistrel {

// The thread services of platform/ui for the transition engine. One process-wide
// object: it outlives every component and worker.
class PlatformThreads final : public ThreadServices {
public:
    static PlatformThreads& instance();

    bool isMainThread() const override;
    void runOnMainThread(const std::function<void()>& code) override;
    void waitServing(const std::function<bool()>& done) override;
    void processMessages() override;
    std::uint32_t tickCount() const override;
    void setCurrentThreadPriority(TThreadPriority priority) override;
};

} // namespace vistrel
