#include "show/x11/HostedThreads.h"

namespace vistrel {

HostedThreads& HostedThreads::instance()
{
    static HostedThreads* threads = new HostedThreads;
    return *threads;
}

void HostedThreads::processMessages()
{
    // Drained first: a request posted while the others run wakes the loop again.
    pipe_.drain();
    PlainThreads::processMessages();
}

void HostedThreads::posted()
{
    pipe_.wake();
}

} // namespace vistrel
