/*
 * Exercises message boxes, the main loop, Qt's translated texts and event processing against a
 * live QApplication, which must exist with its Chinese translation loaded. ShowMessage and
 * Application::run block until something closes their window, so each test first schedules timers
 * that act from inside the nested event loop and record what they saw in the test's local
 * variables. The expectations are checked after the blocking call returns.
 */
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace vistrel {
namespace {

// Closes the next modal message box as soon as it is up and records its text and
// caption.
void closeNextMessageBox(QString* text, QString* caption = nullptr)
{
    // Must be called before ShowMessage, which blocks; the timer then fires in the box's own event
    // loop. The pointers have to stay valid until the box is closed.
    QTimer::singleShot(10, [text, caption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // No box is up yet, so it looks again 10 ms later.
            closeNextMessageBox(text, caption);
            return;
        }
        *text = box->text();
        if (caption)
            *caption = box->windowTitle();
        // Ends the box's loop, which lets the blocked ShowMessage return.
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

TEST(Application, MessageBoxesCarryTheTitleThatNoOtherCaptionGets)
{
    // Checked before setTitle, which is not undone afterwards: until then the title is the
    // application's name.
    EXPECT_EQ(Application::title(), QCoreApplication::applicationName().toStdString());
    Application::setTitle("我的相册");
    QString shown, caption;
    closeNextMessageBox(&shown, &caption);
    ShowMessage("无法打开 file.jpg", "No such file or directory");
    // The second argument, the detail, must not be part of the box's main text.
    EXPECT_EQ(shown, QString::fromUtf8("无法打开 file.jpg"));
    EXPECT_EQ(caption, QString::fromUtf8("我的相册"));
    // Qt would append a display name to the caption of every other window.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QString::fromUtf8("我的相册"));
}

TEST(Application, AMessageWhileABoxIsOpenWaitsForItSoOneBoxAtATimeShows)
{
    // Two shows on two screens may each report while the other's box is open.
    bool secondAsked = false;
    // The highest number of visible boxes found in any poll; 2 would mean that both were up
    // together.
    int mostOpen = 0;
    QStringList closed;
    QTimer closer;
    closer.callOnTimeout([&] {
        int open = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            open += window->isVisible() && qobject_cast<QMessageBox*>(window);
        mostOpen = std::max(mostOpen, open);
        // Leaves "first" open until the second message has been asked for; closed earlier, the two
        // would never compete.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && secondAsked) {
            closed.append(box->text());
            box->accept();
        }
    });
    closer.start(5);
    // Fires while "first" is open, so the second call is made from within the first one's event
    // loop.
    QTimer::singleShot(30, [&] {
        // Set before the call: the closer needs it to close "first", which is what "second" waits
        // for.
        secondAsked = true;
        ShowMessage("second");
    });
    ShowMessage("first");
    EXPECT_EQ(mostOpen, 1);
    // Both boxes must have come and gone, in the order asked, by the time the outer call returns.
    EXPECT_EQ(closed.join(", ").toStdString(), "first, second");
}

TEST(Application, LoopEndsWhenTheMainWindowClosesNotWhenAnotherWindowDoes)
{
    QWidget main;
    QLabel other("other");
    main.show();
    other.show();
    QString shown;
    bool mainOpenAfterTheOthersClosed = false;
    // Runs once Application::run has started the loop.
    QTimer::singleShot(0, [&] {
        other.close();
        closeNextMessageBox(&shown);
        ShowMessage("error during the show");
        // The 20 ms give the loop time to end wrongly after the other windows closed; in that case
        // this never runs and the flag stays false.
        QTimer::singleShot(20, [&] {
            mainOpenAfterTheOthersClosed = main.isVisible();
            main.close();
        });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Keeps a loop that never ends from hanging the test; 99 tells this exit from the expected 0.
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(5000);

    EXPECT_EQ(Application::run(main), 0) << "ended by the watchdog, not by the close";
    EXPECT_TRUE(mainOpenAfterTheOthersClosed);
    EXPECT_EQ(shown, "error during the show");
}

TEST(Application, QtsOwnDialogsAndButtonsSpeakChineseUnderAChineseLocaleAndAreNotTheDesktops)
{
    // The desktop's own dialogs (GTK on MATE and Xfce) would not take Qt's translation.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    // These texts come from Qt itself, as none is set here, so they show whether its translation
    // is in use.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "确定");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), "打开");
    QColorDialog colors;
    EXPECT_EQ(colors.windowTitle(), "选择颜色");
    QFileDialog files;
    EXPECT_EQ(files.windowTitle(), "打开");
    QMessageBox box(QMessageBox::NoIcon, "", "", QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
}

TEST(Application, ProcessingMessagesRunsPostedWorkOnTheCallingThread)
{
    bool ran = false;
    // A queued call is posted as an event even on the same thread, so it cannot run before events
    // are processed.
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(ran);
    Application::processMessages();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vistrel
