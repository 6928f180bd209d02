// The widget adapter on Qt's offscreen platform: a threaded transition driven through
// the Qt event loop ends on screen showing the new picture.
#include "picshow/qt/PicShowWidget.h"

#include "tests/picshow/EngineTestHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vistrel {
namespace {

TEST(PicShowWidget, ThreadedRunThroughTheEventLoopShowsTheNewPicture)
{
    // The widget gets a parent, as alClient below takes its size from the parent's client area.
    QWidget window;
    window.resize(120, 90);
    PicShowWidget widget(&window);
    TPicShow& show = widget.picShow();
    show.SetAutoSize(false);
    show.SetAlign(alClient);
    show.SetCenter(true);
    show.SetStyle(3);
    show.SetDelay(1);
    show.SetStep(10);
    int completions = 0;
    show.OnComplete = [&](TCustomPicShow&) { ++completions; };
    const Picture picture = test::codedPicture(60, 40, 77);
    show.SetPicture(&picture);
    window.show();
    EXPECT_EQ(show.BoundsRect(), (Rect{0, 0, 120, 90})); // aligned to the parent's client area

    show.Execute();
    QElapsedTimer timer;
    timer.start();
    // Events are pumped here because the transition is driven through this thread's event loop.
    // The 10 seconds only keep a stuck run from hanging the test; the assertion after the loop
    // then stops it before any pixel is compared.
    while (show.Busy() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(show.Busy());
    EXPECT_EQ(completions, 1);

    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(120, 90));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The picture is centred, so its pixel (0, 0) lands (120 - 60) / 2 = 30 columns and
            // (90 - 40) / 2 = 25 rows into the widget.
            const QRgb p = shot.pixel(30 + x, 25 + y);
            ASSERT_EQ((Rgb{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))}),
                      picture.bitmap().pixel(x, y))
                << x << "," << y;
        }
}

TEST(PicShowWidget, DestroyingTheWidgetDuringARunRaisesNoCompletion)
{
    auto widget = std::make_unique<PicShowWidget>();
    TPicShow& show = widget->picShow();
    show.SetDelay(5);
    int completions = 0;
    // The counter stays in scope past the reset below, so a completion raised during or after the
    // widget's destruction would still be counted.
    show.OnComplete = [&](TCustomPicShow&) { ++completions; };
    const Picture picture = test::codedPicture(30, 30, 1);
    show.SetPicture(&picture);
    widget->show();
    show.Execute();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The widget goes while its run may still be under way. The events pumped afterwards give
    // anything still queued a chance to arrive before the count is checked.
    widget.reset();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace vistrel

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already chosen in the environment. This must come before the
    // QApplication is constructed, since that is when Qt loads its platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
