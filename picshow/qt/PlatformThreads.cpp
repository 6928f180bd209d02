/*
 * Joins the workers' requests to Qt's event loop: posted queues a call that serves them on the
 * application object's thread, and processMessages handles Qt's events before the requests.
 */
#include "picshow/qt/PlatformThreads.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vistrel {

PlatformThreads& PlatformThreads::instance()
{
    static PlatformThreads* threads = new PlatformThreads;
    return *threads;
}

void PlatformThreads::processMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    PlainThreads::processMessages();
}

void PlatformThreads::posted()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [this] { PlainThreads::processMessages(); }, Qt::QueuedConnection);
}

} // namespace vistrel
