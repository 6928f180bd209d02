#include "platform/ui/MessageBox.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace vistrel {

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
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Application::title()),
                    QString::fromStdString(text), QMessageBox::Ok);
    // The show window stays on top of everything; the box must come out above it, and
    // the keyboard the show holds goes to the box while it is open.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QPointer<QWidget> grabber = QWidget::keyboardGrabber();
    if (grabber)
        grabber->releaseKeyboard();
    box.exec();
    if (grabber)
        grabber->grabKeyboard();
}

} // namespace vistrel
