#pragma once

#include "picshow/PicShow.h"
#include "show/ShowController.h"
#include "show/ShowEnvironment.h"
#include "show/ShowSurface.h"
#include "show/qt/QtIntervalTimer.h"
#include "show/qt/ShowReports.h"

#include <QWidget>

#include <memory>

namespace vistrel {

class PicShowWidget;

// The screen saver's show in a window of its own: a borderless, topmost window over one
// whole screen (the primary one unless given) that draws the show's transitions and
// passes its activation and the user's input on as requests; the show itself is a
// ShowController. Creating it prepares the show, the first picture decoding while the
// window opens; the first activation after showOnScreen takes it and starts the first
// transition.
class TMainForm : public QWidget, private ShowSurface {
    Q_OBJECT
public:
    // The show of `files` in the window's own environment (windowEnvironment).
    explicit TMainForm(ShowFiles files = {}, QScreen* screen = nullptr);
    // Without a report sink in `environment`, the window reports as ShowReports does.
    explicit TMainForm(ShowEnvironment environment, QScreen* screen = nullptr);
    ~TMainForm() override;

    // `environment` with what a show window over `screen` (the primary one unless given)
    // draws from added: that screen's part of the desktop and the clock.
    static ShowEnvironment windowEnvironment(ShowEnvironment environment, QScreen* screen = nullptr);

    // Shows the window over its screen, above everything: on X11 bypassing the window
    // manager and asking for the keyboard, on Wayland as a full-screen window on its
    // screen's output.
    void showOnScreen();

    TPicShow& PicShow();
    const IntervalTimer& ShowTimer() const { return timer_; }
    bool UsesArchive() const { return controller_->usesArchive(); }

signals:
    void startRequested();
    void endRequested();
    void pointerMoveRequested(int x, int y);
    // This window has closed: the show decided to end, or the window system closed it
    // while it showed.
    void showEnded();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCustomPicShow& picShow() override;
    void paintNow() override;
    void showTitle(const std::string& title) override;
    void endShow() override;

    static Qt::WindowFlags showWindowFlags();
    void connectRequests();
    // Starts the show once the first picture has been decoded.
    void startWithTheFirstPicture();
    void PicShowCustomDraw(const Bitmap24& picture, Bitmap24& screen);

    PicShowWidget* picShowWidget_;
    QtIntervalTimer timer_;
    std::unique_ptr<ShowReports> ownReports_; // unless the environment brings a sink
    std::unique_ptr<ShowController> controller_;
    // Device pixels per unit of the window's geometry; the pointer is measured in them.
    int scale_ = 1;
    // On Wayland the show starts once the window has painted its first frame.
    bool startAfterFirstPaint_ = false;
};

} // namespace vistrel
