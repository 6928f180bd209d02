#include "show/TMainForm.h"

#include "picshow/qt/PicShowWidget.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"
#include "platform/raster/Copy.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/CursorDisplay.h"
#include "platform/ui/DesktopCapture.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>

namespace vistrel {

namespace {

constexpr const char* kDesignedCaption = "屏保";
constexpr int kDesignedTimerInterval = 2000;

} // namespace

TMainForm::TMainForm(ShowFiles files)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      files_(std::move(files)), picShowWidget_(new PicShowWidget(this)),
      timer_(kDesignedTimerInterval)
{
    setWindowTitle(QString::fromUtf8(kDesignedCaption));
    setCursor(Qt::ForbiddenCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    TPicShow& show = picShowWidget_->picShow();
    show.SetAlign(alClient);
    show.SetCenter(true);
    show.SetColor({0, 0, 0});
    show.SetStretch(true);
    show.SetStretchFine(true);
    show.SetStyle(0);
    show.SetRandom(random_);
    show.OnCustomDraw = [this](TCustomPicShow&, const Bitmap24& picture, Bitmap24& screen) {
        PicShowCustomDraw(picture, screen);
    };
    show.OnComplete = [this](TCustomPicShow&) { PicShowComplete(); };
    picShowWidget_->setCursor(Qt::ForbiddenCursor);
    picShowWidget_->setMouseTracking(true);
    picShowWidget_->setFocusPolicy(Qt::NoFocus);
    picShowWidget_->installEventFilter(this);

    timer_.setOnTimer([this] { TimerTimer(); });
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The component goes first: destroying it ends a running transition, whose
    // handlers still reach into this window.
    TPicShow& show = picShowWidget_->picShow();
    show.OnComplete = nullptr;
    show.OnCustomDraw = nullptr;
    delete picShowWidget_;
    FormDestroy();
}

TPicShow& TMainForm::PicShow()
{
    return picShowWidget_->picShow();
}

void TMainForm::showOnScreen()
{
    show();
    raise();
    activateWindow();
    grabKeyboard();
    // The window is active from here on: it is unmanaged and has just taken the input
    // focus. The X server confirms that a round trip later; waiting for it would only
    // delay the first picture.
    FormActivate();
}

template <typename Step>
bool TMainForm::reported(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        ShowMessage(error.what());
        return false;
    }
}

void TMainForm::FormCreate()
{
    // The primary screen's geometry, set explicitly: without a window manager a
    // full-screen request alone gives a window of some other size.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    // An error stops creation where it happened; the window still opens and shows
    // what was prepared, and the cursor stays visible.
    reported([this] { createSteps(); });
}

void TMainForm::createSteps()
{
    const std::string settingsPath =
        files_.settingsFile.empty() ? SettingsPath() : files_.settingsFile;
    reader_ = files_.archiveFile.empty() ? std::make_unique<TArchiveReader>()
                                         : std::make_unique<TArchiveReader>(files_.archiveFile);
    reader_->Open();
    const std::string title = reader_->Title();
    setWindowTitle(QString::fromStdString(title));
    Application::setTitle(title);

    TPicShow& show = PicShow();
    const ShowSettings settings = ReadShowSettings(IniFile(settingsPath).load(), show.Style());
    // A desktop capture waits mostly on the X server and never touches the archive:
    // the first archive picture decodes meanwhile.
    std::future<NextPicture> first;
    if (!settings.useDirPic && capturesDesktop(settings))
        first = std::async(std::launch::async, [this] { return LoadNextPicture(*reader_); });
    LoadBackground(settings);
    timer_.setInterval(settings.txTimer);
    styles_ = StyleSequence(settings.txRandomStyle, settings.txTurnStyle, settings.txStyle);
    show.SetStep(std::uint16_t(settings.txStep));
    show.SetDelay(std::uint16_t(settings.txDelay));
    clearNext_ = true;
    clearOldSetting_ = settings.txClearOldImage;
    show.SetStretch(settings.autoSize);
    show.SetColor(Rgb::fromColorRef(std::uint32_t(settings.bkColor)));
    random_ = Random::fromClock();
    if (settings.useDirPic) {
        useArchive_ = false;
        fileList_ = std::make_unique<PictureFolder>(random_);
        fileList_->scan(settings.dirPic);
        LoadFolderPicture();
    } else {
        takePicture(first.valid() ? first.get() : LoadNextPicture(*reader_));
    }
    CursorDisplay::hide();
}

bool TMainForm::capturesDesktop(const ShowSettings& settings)
{
    return settings.useBkBmp && settings.useBkDesk;
}

void TMainForm::LoadBackground(const ShowSettings& settings)
{
    if (!settings.useBkBmp)
        return;
    TPicShow& show = PicShow();
    if (capturesDesktop(settings)) {
        // Taken while this window is not yet on the screen.
        Picture desktop;
        desktop.setBitmap(CaptureDesktop());
        show.SetBgPicture(&desktop);
        return;
    }
    std::error_code error;
    if (!settings.bkBmp.empty() && std::filesystem::is_regular_file(settings.bkBmp, error)) {
        show.BgPicture().loadFromFile(settings.bkBmp);
        return;
    }
    const Picture background = reader_->LoadPicture(0);
    show.SetBgPicture(&background);
}

void TMainForm::LoadFolderPicture()
{
    takePicture(LoadNextPicture(*fileList_));
}

void TMainForm::takePicture(const NextPicture& next)
{
    // With nothing left that loads, the show keeps to the background: Execute does
    // nothing without a picture, so no completion asks for another.
    PicShow().SetPicture(next.picture ? &*next.picture : nullptr);
    if (!next.failures.empty())
        ShowMessage(FailureReport(next.failures));
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TMainForm::FormActivate()
{
    if (!firstActivation_)
        return;
    if (!reported([this] { NextTransition(); }))
        return; // the next activation tries again
    clearNext_ = clearOldSetting_;
    firstActivation_ = false;
    UpdateTimer();
}

void TMainForm::TimerTimer()
{
    reported([this] { NextTransition(); });
}

void TMainForm::NextTransition()
{
    TPicShow& show = PicShow();
    if (show.Busy()) {
        show.Stop();
        CompletionStep();
    }
    if (const std::optional<std::uint8_t> style = styles_.next(random_))
        show.SetStyle(*style);
    if (clearNext_) {
        show.Clear();
        // Painted now, so that the snapshot Execute takes holds the background alone.
        picShowWidget_->repaint();
    }
    show.Execute();
    UpdateTimer();
}

void TMainForm::PicShowComplete()
{
    CompletionStep();
}

void TMainForm::CompletionStep()
{
    loadNextPicture();
    UpdateTimer();
}

void TMainForm::loadNextPicture()
{
    if (!useArchive_) {
        if (fileList_)
            LoadFolderPicture();
    } else if (reader_) {
        takePicture(LoadNextPicture(*reader_));
    }
}

void TMainForm::UpdateTimer()
{
    timer_.setEnabled(!PicShow().Busy());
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
    close();
}

void TMainForm::mousePressEvent(QMouseEvent*)
{
    close();
}

void TMainForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    PicShowMouseMove(at.x(), at.y());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picShowWidget_) {
        if (event->type() == QEvent::MouseButtonPress) {
            close();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            PicShowMouseMove(at.x(), at.y());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::PicShowMouseMove(int x, int y)
{
    if (mouseRule_.endsShow(x, y))
        close();
}

void TMainForm::FormDestroy()
{
    reader_.reset();
    fileList_.reset();
    CursorDisplay::show();
}

} // namespace vistrel
