#include "platform/ui/MessageBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/CursorDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace vistrel {

namespace {

// Visible windows that bypass the window manager: a window manager stacks the box
// among its own windows only, so any of these would cover it.
std::vector<QPointer<QWidget>> unmanagedWindows()
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            windows.emplace_back(window);
    return windows;
}

// The box up now, if any.
QPointer<QMessageBox>& openBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

} // namespace

void ShowMessage(const std::string& text, const std::string& detail)
{
    // Also on stderr: a message box over a full-screen show may be out of sight, and a
    // user who started the program from a terminal sees the reason there.
    if (detail.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s (%s)\n", text.c_str(), detail.c_str());
    if (!qApp)
        return;
    // A message that comes while a box is up (from a show on another screen) waits for
    // it to close: one box at a time, each over the show windows.
    while (openBox() && openBox()->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Application::title()),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    openBox() = &box;
    // While the box is open, windows above everything step down under it, the keyboard
    // they hold goes to the box, and the pointer shows over it; afterwards all of that
    // returns.
    const std::vector<QPointer<QWidget>> covering = unmanagedWindows();
    for (const QPointer<QWidget>& window : covering)
        window->lower();
    QPointer<QWidget> grabber = QWidget::keyboardGrabber();
    if (grabber)
        grabber->releaseKeyboard();
    CursorDisplay::show();
    box.exec();
    CursorDisplay::hide();
    for (const QPointer<QWidget>& window : covering)
        if (window) {
            window->raise();
            window->activateWindow();
        }
    if (grabber)
        grabber->grabKeyboard();
}

PassingMessageBox::~PassingMessageBox()
{
    delete box_;
}

bool PassingMessageBox::isOpen() const
{
    return box_ && box_->isVisible();
}

void PassingMessageBox::show(const std::string& text)
{
    if (isOpen()) {
        box_->setText(QString::fromStdString(text));
        box_->adjustSize();
        return;
    }
    delete box_;
    box_ = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(Application::title()),
                           QString::fromStdString(text), QMessageBox::Ok);
    box_->setWindowModality(Qt::NonModal);
    // A window manager would stack a box of its own below the show's windows, which
    // bypass it; unmanaged, the box goes where it is raised and takes no focus.
    box_->setWindowFlags(Qt::Dialog | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    box_->setAttribute(Qt::WA_ShowWithoutActivating);
    if (owner_)
        box_->setParent(owner_, box_->windowFlags());
    box_->show();
    box_->raise();
}

void PassingMessageBox::raise(QWidget* window)
{
    if (!Application::onWayland()) {
        if (isOpen())
            box_->raise();
        return;
    }
    owner_ = window;
    // A window's parent is set as it is shown.
    if (isOpen() && box_->parentWidget() != window) {
        box_->hide();
        box_->setParent(window, box_->windowFlags());
        box_->show();
    }
}

} // namespace vistrel
