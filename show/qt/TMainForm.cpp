#include "show/qt/TMainForm.h"

#include "picshow/qt/PicShowWidget.h"
#include "platform/raster/Copy.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/CursorDisplay.h"
#include "platform/ui/DesktopCapture.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace vistrel {

namespace {

// The screen the window covers: the given one, else the primary one.
QScreen* screenOrPrimary(QScreen* screen)
{
    return screen ? screen : QGuiApplication::primaryScreen();
}

// How often a window that has painted its background asks whether the first picture
// has been decoded.
constexpr std::chrono::milliseconds kFirstPictureCheck{10};

ShowEnvironment showing(ShowFiles files)
{
    ShowEnvironment e;
    e.files = std::move(files);
    return e;
}

} // namespace

TMainForm::TMainForm(ShowFiles files, QScreen* screen)
    : TMainForm(windowEnvironment(showing(std::move(files)), screen), screen)
{
}

ShowEnvironment TMainForm::windowEnvironment(ShowEnvironment e, QScreen* screen)
{
    if ((screen = screenOrPrimary(screen)))
        e.captureDesktop = [screen] { return CaptureDesktop(*screen); };
    e.clock = [] { return std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()); };
    return e;
}

TMainForm::TMainForm(ShowEnvironment environment, QScreen* screen)
    : QWidget(nullptr, showWindowFlags()), picShowWidget_(new PicShowWidget(this))
{
    setWindowTitle(tr("Screen saver"));
    setCursor(Qt::ForbiddenCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    TPicShow& show = PicShow();
    show.SetAlign(alClient);
    show.OnCustomDraw = [this](TCustomPicShow&, const Bitmap24& picture, Bitmap24& screen) {
        PicShowCustomDraw(picture, screen);
    };
    picShowWidget_->setCursor(Qt::ForbiddenCursor);
    picShowWidget_->setMouseTracking(true);
    picShowWidget_->setFocusPolicy(Qt::NoFocus);
    picShowWidget_->installEventFilter(this);

    if (!environment.report) {
        ownReports_ = std::make_unique<ShowReports>();
        environment.report = [this](const Message& message) { ownReports_->report(message); };
    }
    controller_ = std::make_unique<ShowController>(std::move(environment),
                                                   static_cast<ShowSurface&>(*this), timer_);
    timer_.setOnTimer([this] { controller_->timerFired(); });
    connectRequests();
    // The screen's geometry, set explicitly: without a window manager a full-screen
    // request alone gives a window of some other size. On Wayland the screen set here
    // is the output the full-screen request names.
    if ((screen = screenOrPrimary(screen))) {
        setScreen(screen);
        setGeometry(screen->geometry());
        // A Wayland output of scale 2 has twice the pixels of its size in the window's
        // units; on X11 the show turns Qt's scaling off and the scale is 1.
        scale_ = std::max(1, int(std::lround(screen->devicePixelRatio())));
        picShowWidget_->setDevicePixelScale(scale_);
    }
    // The component fills the window: sized now, the first picture is decoded for it.
    show.SetBounds(0, 0, width() * scale_, height() * scale_);
    // After a failure the window still opens and shows what was prepared, and the
    // cursor stays visible. On Wayland the window's first frame waits for the
    // compositor, so the first picture decodes meanwhile; on X11 it is there first.
    if (Application::onWayland() ? controller_->prepare() : controller_->create())
        CursorDisplay::hide();
}

TMainForm::~TMainForm()
{
    // The component goes first: destroying it ends a running transition, whose
    // handlers still reach into this window and the show.
    TPicShow& show = PicShow();
    show.OnComplete = nullptr;
    show.OnCustomDraw = nullptr;
    delete picShowWidget_;
    controller_.reset();
    CursorDisplay::show();
}

void TMainForm::connectRequests()
{
    connect(this, &TMainForm::startRequested, this, [this] { controller_->activated(); });
    connect(this, &TMainForm::endRequested, this, [this] { controller_->inputReceived(); });
    connect(this, &TMainForm::pointerMoveRequested, this,
            [this](int x, int y) { controller_->pointerMoved(x, y); });
}

TPicShow& TMainForm::PicShow()
{
    return picShowWidget_->picShow();
}

TCustomPicShow& TMainForm::picShow()
{
    return PicShow();
}

void TMainForm::paintNow()
{
    picShowWidget_->repaint();
}

void TMainForm::showTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
    Application::setTitle(title);
}

void TMainForm::endShow()
{
    close();
    emit showEnded();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A window closed while it shows (a Wayland compositor may close it) ends the show
    // too. One closed before it is shown (a key that ends a message box at creation
    // reaches it) opens when the show starts, as it always did.
    const bool shown = isVisible();
    QWidget::closeEvent(event);
    if (shown)
        emit showEnded();
}

Qt::WindowFlags TMainForm::showWindowFlags()
{
    const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    // A Wayland compositor places its clients itself, and places a full-screen one above
    // the rest.
    return Application::onWayland() ? flags : flags | Qt::X11BypassWindowManagerHint;
}

void TMainForm::showOnScreen()
{
    if (Application::onWayland()) {
        // No grabs on Wayland: the compositor gives the full-screen window the keyboard.
        // The window paints its background once the compositor has sized it; the show
        // starts after that frame, once the first picture is there.
        startAfterFirstPaint_ = true;
        showFullScreen();
        if (ownReports_)
            ownReports_->raise(this);
        return;
    }
    show();
    raise();
    activateWindow();
    grabKeyboard();
    if (ownReports_)
        ownReports_->raise(this);
    // The window is active from here on: it is unmanaged and has just taken the input
    // focus. The X server confirms that a round trip later; waiting for it would only
    // delay the first picture.
    emit startRequested();
}

void TMainForm::startWithTheFirstPicture()
{
    // Checked, not waited for: meanwhile the other windows paint and a key ends the show.
    if (!controller_->firstPictureReady()) {
        QTimer::singleShot(kFirstPictureCheck, this, [this] { startWithTheFirstPicture(); });
        return;
    }
    emit startRequested();
}

bool TMainForm::event(QEvent* event)
{
    // On Wayland the show starts after the window's first frame instead.
    if (event->type() == QEvent::WindowActivate && !Application::onWayland())
        emit startRequested();
    return QWidget::event(event);
}

void TMainForm::PicShowCustomDraw(const Bitmap24& picture, Bitmap24& screen)
{
    char text[48];
    std::snprintf(text, sizeof text, "CUSTOM: PROGRESS = %d%%", int(PicShow().Progress()));
    StretchBlt(screen, {0, 0, picture.width(), picture.height()}, picture,
               {0, 0, picture.width(), picture.height()});
    TextStyle style;
    style.centreOnBaseline = true;
    DrawText(screen, screen.width() / 2, screen.height() / 2, text, style);
}

void TMainForm::keyPressEvent(QKeyEvent*)
{
    emit endRequested();
}

void TMainForm::mousePressEvent(QMouseEvent*)
{
    emit endRequested();
}

void TMainForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = (event->position() * scale_).toPoint();
    emit pointerMoveRequested(at.x(), at.y());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picShowWidget_) {
        if (event->type() == QEvent::Paint && startAfterFirstPaint_) {
            startAfterFirstPaint_ = false;
            // Queued: the frame reaches the compositor when the paint is done.
            QMetaObject::invokeMethod(this, [this] { startWithTheFirstPicture(); }, Qt::QueuedConnection);
        }
        if (event->type() == QEvent::MouseButtonPress) {
            emit endRequested();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = (static_cast<QMouseEvent*>(event)->position() * scale_).toPoint();
            emit pointerMoveRequested(at.x(), at.y());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vistrel
