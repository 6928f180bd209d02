#include "platform/ui/Application.h"

#include "platform/ui/Threads.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace vistrel {

namespace {

// Ends the message loop once the watched window has closed. The close event reaches
// the filter before the window's own handler, which may still refuse it, so the test
// runs after the event has been handled.
class CloseWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this, [window] { if (!window || !window->isVisible()) QCoreApplication::quit(); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv))
{
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() = default;

int Application::run(QWidget& mainWindow)
{
    CloseWatcher watcher;
    mainWindow.installEventFilter(&watcher);
    const int code = QApplication::exec();
    mainWindow.removeEventFilter(&watcher);
    return code;
}

void Application::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ProcessMainThreadRequests();
}

void Application::setTitle(const std::string& title)
{
    QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

std::string Application::title()
{
    return QApplication::applicationDisplayName().toStdString();
}

} // namespace vistrel
