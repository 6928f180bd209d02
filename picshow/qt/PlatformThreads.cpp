#include "picshow/qt/PlatformThreads.h"

#include "platform/ui/Threads.h"

#include <QCoreApplication>

namespace vistrel {

PlatformThreads& PlatformThreads::instance()
{
    static PlatformThreads threads;
    return threads;
}

bool PlatformThreads::isMainThread() const
{
    return IsMainThread();
}

void PlatformThreads::runOnMainThread(const std::function<void()>& code)
{
    RunOnMainThread(code);
}

void PlatformThreads::waitServing(const std::function<bool()>& done)
{
    WaitServing(done);
}

void PlatformThreads::processMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    ProcessMainThreadRequests();
}

std::uint32_t PlatformThreads::tickCount() const
{
    return TickCount();
}

void PlatformThreads::setCurrentThreadPriority(TThreadPriority priority)
{
    static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -20};
    SetCurrentThreadNice(kNice[priority]);
}

} // namespace vistrel
