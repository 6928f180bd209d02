#include "show/ShowController.h"

#include "archive/OpenArchive.h"
#include "show/ArchivePictures.h"
#include "show/FolderPictures.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"

#include <exception>
#include <filesystem>
#include <future>

namespace vistrel {

namespace {

constexpr int kDesignedTimerInterval = 2000;

} // namespace

ShowController::ShowController(ShowEnvironment environment, ShowSurface& surface, IntervalTimer& timer)
    : environment_(std::move(environment)), surface_(surface), show_(surface.picShow()), timer_(timer)
{
    show_.SetCenter(true);
    show_.SetColor({0, 0, 0});
    show_.SetStretch(true);
    show_.SetStretchFine(true);
    show_.SetStyle(0);
    show_.SetRandom(random_);
    show_.OnComplete = [this](TCustomPicShow&) { completionStep(); };
    timer_.setEnabled(false);
    timer_.setInterval(kDesignedTimerInterval);
}

template <typename Step>
bool ShowController::reported(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        environment_.report(error.what(), {});
        return false;
    }
}

bool ShowController::create()
{
    return reported([this] {
        const ShowFiles& files = environment_.files;
        reader_ = OpenArchive(files.archiveFile);
        surface_.showTitle(reader_->Title());

        const std::string settingsPath = files.settingsFile.empty() ? SettingsPath() : files.settingsFile;
        const ShowSettings settings = ReadShowSettings(IniFile(settingsPath).load(), show_.Style());
        show_.SetStretch(settings.autoSize);
        const std::uint32_t seed = environment_.clock();
        // A desktop capture waits mostly on the display and never touches the archive:
        // the first archive picture decodes meanwhile.
        std::future<NextPicture> first;
        if (!settings.useDirPic && capturesDesktop(settings)) {
            openPictures(settings, seed);
            first = std::async(std::launch::async, [this, load = pictureLoad()] { return pictures_->next(load); });
        }
        loadBackground(settings);
        // A folder's scan enters the folder: after the background file is found.
        if (!pictures_)
            openPictures(settings, seed);
        timer_.setInterval(settings.txTimer);
        styles_ = StyleSequence(settings.txRandomStyle, settings.txTurnStyle, settings.txStyle);
        show_.SetStep(std::uint16_t(settings.txStep));
        show_.SetDelay(std::uint16_t(settings.txDelay));
        clearNext_ = true;
        clearOldSetting_ = settings.txClearOldImage;
        show_.SetColor(Rgb::fromColorRef(std::uint32_t(settings.bkColor)));
        random_ = Random(seed);
        takePicture(first.valid() ? first.get() : pictures_->next(pictureLoad()));
    });
}

void ShowController::openPictures(const ShowSettings& settings, std::uint32_t seed)
{
    useArchive_ = !settings.useDirPic;
    if (environment_.pictures && environment_.pictures->source) {
        pictures_ = environment_.pictures->source;
        return;
    }
    if (useArchive_) {
        pictures_ = std::make_shared<ArchivePictures>(reader_);
    } else {
        auto folder = std::make_shared<FolderPictures>(
            seed, PictureFolder::Options{settings.dirRecursive, settings.dirShuffle});
        folder->folder().scan(settings.dirPic);
        pictures_ = std::move(folder);
    }
    if (environment_.pictures)
        environment_.pictures->source = pictures_;
}

PictureLoad ShowController::pictureLoad() const
{
    // A component that takes each picture's size shows all of it.
    if (show_.AutoSize() && show_.Align() == alNone)
        return PictureLoad();
    return PictureLoad(show_.Stretch(), show_.Width(), show_.Height());
}

bool ShowController::capturesDesktop(const ShowSettings& settings) const
{
    return settings.useBkBmp && settings.useBkDesk && environment_.captureDesktop;
}

void ShowController::loadBackground(const ShowSettings& settings)
{
    if (!settings.useBkBmp)
        return;
    if (capturesDesktop(settings)) {
        // Taken while the show is not yet on the screen.
        Picture desktop;
        desktop.setBitmap(environment_.captureDesktop());
        show_.SetBgPicture(&desktop);
        return;
    }
    std::error_code error;
    if (!settings.bkBmp.empty() && std::filesystem::is_regular_file(settings.bkBmp, error)) {
        show_.BgPicture().loadFromFile(settings.bkBmp);
        return;
    }
    const Picture background = reader_->LoadPicture(0);
    show_.SetBgPicture(&background);
}

void ShowController::takePicture(const NextPicture& next)
{
    // With nothing left that loads, the show keeps to the background: Execute does
    // nothing without a picture, so no completion asks for another.
    show_.SetPicture(next.picture ? &*next.picture : nullptr);
    if (!next.failures.empty())
        environment_.report(FailureReport(next.failures), {});
}

void ShowController::activated()
{
    if (!firstActivation_)
        return;
    if (!reported([this] { nextTransition(); }))
        return; // the next activation tries again
    clearNext_ = clearOldSetting_;
    firstActivation_ = false;
    updateTimer();
}

void ShowController::timerFired()
{
    reported([this] { nextTransition(); });
}

void ShowController::nextTransition()
{
    if (show_.Busy()) {
        show_.Stop();
        completionStep();
    }
    if (const std::optional<std::uint8_t> style = styles_.next(random_))
        show_.SetStyle(*style);
    if (clearNext_) {
        show_.Clear();
        surface_.paintNow();
    }
    show_.Execute();
    updateTimer();
}

void ShowController::completionStep()
{
    loadNextPicture();
    updateTimer();
}

void ShowController::loadNextPicture()
{
    if (pictures_)
        takePicture(pictures_->next(pictureLoad()));
}

void ShowController::updateTimer()
{
    timer_.setEnabled(!show_.Busy());
}

void ShowController::inputReceived()
{
    surface_.endShow();
}

void ShowController::pointerMoved(int x, int y)
{
    if (mouseRule_.endsShow(x, y))
        surface_.endShow();
}

} // namespace vistrel
