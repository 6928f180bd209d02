#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace vistrel {
namespace {

// Closes the next modal message box as soon as it is up and records its text.
void closeNextMessageBox(QString* text)
{
    QTimer::singleShot(10, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            closeNextMessageBox(text);
            return;
        }
        *text = box->text();
        box->accept();
    });
}

TEST(Application, MessageBoxShowsTheTextAndReturnsWhenClosed)
{
    QString shown;
    closeNextMessageBox(&shown);
    ShowMessage("无法打开 file.jpg");
    EXPECT_EQ(shown, QString::fromUtf8("无法打开 file.jpg"));
}

TEST(Application, LoopEndsWhenTheMainWindowClosesNotWhenAnotherWindowDoes)
{
    QWidget main;
    QLabel other("other");
    main.show();
    other.show();
    QString shown;
    bool mainOpenAfterTheOthersClosed = false;
    QTimer::singleShot(0, [&] {
        other.close();
        closeNextMessageBox(&shown);
        ShowMessage("error during the show");
        QTimer::singleShot(20, [&] {
            mainOpenAfterTheOthersClosed = main.isVisible();
            main.close();
        });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(5000);

    EXPECT_EQ(Application::run(main), 0) << "ended by the watchdog, not by the close";
    EXPECT_TRUE(mainOpenAfterTheOthersClosed);
    EXPECT_EQ(shown, "error during the show");
}

TEST(Application, ProcessingMessagesRunsPostedWorkOnTheCallingThread)
{
    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(ran);
    Application::processMessages();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vistrel
