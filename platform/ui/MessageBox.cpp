#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace vistrel {

void ShowMessage(const std::string& text)
{
    // Also on stderr: a message box over a full-screen show may be out of sight, and a
    // user who started the program from a terminal sees the reason there.
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!qApp)
        return;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok);
    // The show window stays on top of everything; the box must come out above it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace vistrel
