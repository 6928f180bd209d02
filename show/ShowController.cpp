/*
 * Runs the show on one screen: it reads the settings, opens the pictures and the background, then
 * cycles through transitions. Each transition starts the decode of the following picture on a
 * detached thread; its completion takes that picture in and turns the timer back on for the next
 * one. `first_` holds the opening decode and `coming_` the one ahead, and both are emptied when
 * their result is taken. Screens in lockstep are driven by their leader, which passes its style to
 * them, and keep their own timers off. Failures of these steps are reported instead of thrown to
 * the caller.
 */
#include "show/ShowController.h"

#include "archive/ArchiveError.h"
#include "archive/OpenArchive.h"
#include "picshow/PlainThreads.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramPath.h"
#include "show/ArchivePictures.h"
#include "show/FolderPictures.h"
#include "show/PictureDates.h"

#include <ctime>

#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <thread>

namespace vistrel {

namespace {

constexpr int kDesignedTimerInterval = 2000;
// How often a wait for a decode asks whether the show is ending.
constexpr std::chrono::milliseconds kEndingCheck{20};

// The caption of a show whose pictures come from no archive.
constexpr const char* kProgramTitle = "Vistrel";

Message backgroundText(const Message& reason)
{
    return {VISTREL_TEXT("Show", "the background picture cannot be shown: %1"), {reason}};
}

Message nothingToShowText(const std::string& folder, bool missing, bool insteadFromArchive)
{
    Message text = missing ? Message(VISTREL_TEXT("Show", "the picture folder \"%1\" cannot be opened"), {folder})
                           : Message(VISTREL_TEXT("Show", "the picture folder \"%1\" holds no picture that can be shown"),
                                     {folder});
    // The whole first message becomes the argument of the second, so each is translated as a
    // sentence of its own.
    if (insteadFromArchive)
        return {VISTREL_TEXT("Show", "%1; the program's own pictures are shown instead"), {text}};
    return text;
}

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

// Leaving keeps the leader from calling follow() on a controller that is gone.
ShowController::~ShowController()
{
    if (environment_.lockstep)
        environment_.lockstep->leave(*this);
}

// Turns a standard exception into a report and false. What the step changed before it threw stays
// changed, so steps that may run again must allow for that.
template <typename Step>
bool ShowController::reported(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        report(ReasonOf(error));
        return false;
    }
}

bool ShowController::create()
{
    return prepare() && reported([this] { takeFirstPicture(); });
}

bool ShowController::prepare()
{
    return reported([this] {
        const ShowFiles& files = environment_.files;
        const std::string settingsPath = files.settingsFile.empty() ? SettingsPath() : files.settingsFile;
        ShowSettings defaults = environment_.settingsDefaults;
        defaults.txStyle = show_.Style();
        ShowSettings settings = ReadShowSettings(IniFile(settingsPath).load(), std::move(defaults));
        environment_.overrides.applyTo(settings);
        fill_ = settings.fill;
        maxCrop_ = settings.maxCrop;
        pairs_ = settings.pairPortraits;
        samePicture_ = settings.samePicture;
        if (samePicture_ && environment_.lockstep)
            environment_.lockstep->join(*this);
        if (!settings.caption.empty())
            captions_ = std::make_shared<PictureCaptions>(settings.caption, settings.captionPosition);
        // This may switch the settings to the default folder, so it comes before the code that
        // reads useDirPic and dirPic. A null reader means a folder show.
        reader_ = openArchive(settings);
        // A folder show of a program without an archive has no title of its own.
        surface_.showTitle(reader_ ? reader_->Title() : kProgramTitle);

        // decodeNext() copies stretch, size and colour when a decode starts, so they must be set
        // by then; a later change would not reach the first picture.
        show_.SetStretch(settings.autoSize);
        // Before the first picture loads: transparent parts are laid over it.
        show_.SetColor(Rgb::fromColorRef(std::uint32_t(settings.bkColor)));
        const std::uint32_t seed = environment_.clock();

        // The background (a desktop capture, which waits mostly on the display, or a
        // decode of its own) and the first archive picture load side by side: the
        // archive is read at offsets, and the background never moves its cursor.
        if (!settings.useDirPic && settings.useBkBmp) {
            openPictures(settings, seed);
            // Normal priority, since the show waits for this picture before it can start.
            first_ = decodeNext(false);
        }
        loadBackground(settings);
        // A folder's scan enters the folder: after the background file is found.
        if (!pictures_)
            openPictures(settings, seed);
        timer_.setInterval(settings.txTimer);
        styles_ = settings.fixedStyle ? StyleSequence::fixed(*settings.fixedStyle)
                                      : StyleSequence(settings.txRandomStyle, settings.txTurnStyle, settings.txStyle);
        show_.SetStep(std::uint16_t(settings.txStep));
        show_.SetDelay(std::uint16_t(settings.txDelay));
        clearNext_ = true;
        clearOldSetting_ = settings.txClearOldImage;
        random_ = Random(seed);
        // The decode is already under way when the archive was opened ahead of the background.
        if (!first_.valid())
            first_ = decodeNext(false);
    });
}

// Also true when no first decode is pending, so a caller that polls does not wait for one that
// will not come.
bool ShowController::firstPictureReady() const
{
    return !first_.valid() || first_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ShowController::takeFirstPicture()
{
    if (!first_.valid())
        return;
    // Moving the future out first leaves first_ invalid even if the decode's exception is rethrown
    // below, so a repeated call does nothing instead of reading a spent future.
    std::future<NextPicture> first = std::move(first_);
    if (const std::optional<NextPicture> next = awaited(first))
        takePicture(*next);
}

void ShowController::report(const Message& message)
{
    environment_.report(message);
}

// Tries the named archive, then the program's own, then the default folder, then the sample
// archive. Null comes back only when the settings, perhaps changed on the way, ask for a folder.
std::unique_ptr<TArchiveReader> ShowController::openArchive(ShowSettings& settings)
{
    const std::string& named = environment_.files.archiveFile;
    if (!named.empty()) {
        try {
            return OpenArchive(named);
        } catch (const NoArchiveError&) {
            // Thrown anew so that the error carries the file name that was asked for.
            throw NoArchiveError(named);
        }
    }
    try {
        return OpenArchive({});
    } catch (const NoArchiveError&) {
        // The program carries none: a folder show needs none, an installed program has
        // default pictures.
        const std::optional<DefaultPictures>& defaults = environment_.defaultPictures;
        if (!settings.useDirPic && defaults)
            takeDefaultFolder(settings);
        // Tested again because takeDefaultFolder() may just have turned it on; if it found no
        // folder, the sample archive is next.
        if (settings.useDirPic)
            return nullptr;
        if (!defaults)
            throw;
        return OpenArchive(defaults->sampleArchive);
    }
}

void ShowController::takeDefaultFolder(ShowSettings& settings)
{
    const std::string folder = environment_.defaultPictures->folder ? environment_.defaultPictures->folder() : "";
    if (folder.empty())
        return;
    settings.useDirPic = true;
    settings.dirPic = folder;
    settings.dirRecursive = true;
    settings.dirShuffle = true;
    // Makes turnToArchive() skip its message: the user did not choose this folder, so its being
    // empty is no news.
    defaultFolder_ = true;
}

void ShowController::openPictures(const ShowSettings& settings, std::uint32_t seed)
{
    useArchive_ = !settings.useDirPic;
    folderName_ = settings.dirPic;
    // A later screen takes the source the first one opened, and its own seed then goes unused.
    if (environment_.pictures && environment_.pictures->source) {
        pictures_ = environment_.pictures->source;
        return;
    }
    if (useArchive_) {
        // A bundle keeps its own order unless shuffled.
        usePictures(settings.pictureOrder() == PictureOrder::Shuffle ? std::make_shared<ArchivePictures>(reader_, seed)
                                                                     : std::make_shared<ArchivePictures>(reader_));
        return;
    }
    auto folder = std::make_shared<FolderPictures>(seed, folderOptions(settings));
    std::error_code error;
    // The error code keeps a bad path from throwing. The result only selects the wording of a
    // later message; the scan runs either way.
    folderMissing_ = !std::filesystem::is_directory(settings.dirPic, error);
    folder->folder().scan(settings.dirPic);
    usePictures(std::move(folder));
}

PictureFolder::Options ShowController::folderOptions(const ShowSettings& settings)
{
    const PictureOrder order = settings.pictureOrder();
    PictureFolder::Options options{settings.dirRecursive, order == PictureOrder::Shuffle, order, nullptr, 0};
    // The index of dates is opened just for the two orders that need it.
    if (order == PictureOrder::Date || order == PictureOrder::OnThisDay) {
        options.dates = std::make_shared<PictureDates>(DateIndex::defaultPath());
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        // tm_year 100, tm_mon 2 and tm_mday 5 give 20000305000000: the day as digits with six
        // zeros behind. That is beyond 32 bits, hence the cast.
        options.today = ((std::int64_t(today.tm_year + 1900) * 100 + today.tm_mon + 1) * 100 + today.tm_mday) * 1000000;
    }
    return options;
}

void ShowController::usePictures(std::shared_ptr<PictureSource> source)
{
    pictures_ = std::move(source);
    if (environment_.pictures)
        environment_.pictures->source = pictures_;
}

bool ShowController::turnToArchive()
{
    // The shows of the other screens may have turned already.
    const bool turned = environment_.pictures && environment_.pictures->source != pictures_;
    // Opened before the report, because the message says whether an archive takes the folder's
    // place.
    const std::shared_ptr<TArchiveReader> archive = archiveInsteadOfFolder();
    if (!turned && !defaultFolder_)
        report(nothingToShowText(folderName_, folderMissing_, archive != nullptr));
    if (!archive)
        return false;
    if (turned)
        pictures_ = environment_.pictures->source;
    else
        usePictures(std::make_shared<ArchivePictures>(archive));
    useArchive_ = true;
    surface_.showTitle(archive->Title());
    return true;
}

// A folder show may already have the program's own archive in reader_; the sample is opened only
// without one. After a failure null comes back on later calls with no second report.
std::shared_ptr<TArchiveReader> ShowController::archiveInsteadOfFolder()
{
    if (!reader_ && environment_.defaultPictures) {
        try {
            reader_ = OpenArchive(environment_.defaultPictures->sampleArchive);
        } catch (const std::exception& error) {
            report(ReasonOf(error));
            environment_.defaultPictures.reset(); // tried once
        }
    }
    return reader_;
}

PictureLoad ShowController::pictureLoad() const
{
    // A component that takes each picture's size shows all of it.
    if (show_.AutoSize() && show_.Align() == alNone)
        return PictureLoad(show_.Color());
    PictureLoad load(show_.Stretch(), show_.Width(), show_.Height(), show_.Color());
    load.setFill(fill_, maxCrop_);
    load.setCaptions(captions_);
    load.setPairs(pairs_);
    return load;
}

PictureTaker ShowController::pictureTaker() const
{
    const int screens = environment_.pictures ? environment_.pictures->screens : 1;
    // The address serves as this screen's identity in the source. Shapes are matched only when
    // several screens share it.
    return {this, samePicture_, screens > 1};
}

bool ShowController::capturesDesktop(const ShowSettings& settings) const
{
    return settings.useBkBmp && settings.useBkDesk && environment_.captureDesktop;
}

// Sources are tried in order: the desktop, the named file, the archive's picture 0. A named file
// that is missing is reported, and the archive's picture is still tried.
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
    // A background that fails leaves the colour behind the pictures.
    try {
        std::error_code error;
        if (!settings.bkBmp.empty() && std::filesystem::is_regular_file(settings.bkBmp, error)) {
            show_.BgPicture().loadFromFile(settings.bkBmp);
            return;
        }
        if (!settings.bkBmp.empty())
            report(backgroundText({VISTREL_TEXT("Show", "\"%1\": there is no such file"), {settings.bkBmp}}));
        if (reader_) {
            const Picture background = reader_->LoadPicture(0);
            show_.SetBgPicture(&background);
        }
    } catch (const std::exception& error) {
        show_.SetBgPicture(nullptr);
        report(backgroundText(ReasonOf(error)));
    }
}

void ShowController::takePicture(const NextPicture& next)
{
    for (const Message& failure : next.failures)
        report(failure);
    // The nested call cannot come back here: turnToArchive() has set useArchive_ by the time it
    // returns true. If it returns false, the picture is cleared below.
    if (!next.picture && !useArchive_ && turnToArchive()) {
        std::future<NextPicture> fromArchive = decodeNext(false);
        if (const std::optional<NextPicture> first = awaited(fromArchive))
            takePicture(*first);
        return;
    }
    // With nothing left that loads, the show keeps to the background: Execute does
    // nothing without a picture, so no completion asks for another.
    show_.SetPicture(next.picture ? &*next.picture : nullptr);
}

void ShowController::activated()
{
    // A screen in step starts when its leader does.
    if (!firstActivation_ || follows())
        return;
    // If either step throws, firstActivation_ stays true.
    if (!reported([this] {
            takeFirstPicture();
            nextTransition();
        }))
        return; // the next activation tries again
    firstTransitionRan();
}

void ShowController::firstTransitionRan()
{
    // prepare() has the first transition clear the screen whatever the settings say; from here on
    // the setting decides.
    clearNext_ = clearOldSetting_;
    firstActivation_ = false;
    updateTimer();
}

// Uses the leader's style and leaves this screen's own sequence where it is. The first picture is
// taken here because activated() returns early for a follower. A failure is caught here, so the
// leader goes on to the other screens.
void ShowController::follow(std::optional<std::uint8_t> style)
{
    const bool ran = reported([&] {
        takeFirstPicture();
        stopRunning();
        transition(style);
    });
    if (ran && firstActivation_)
        firstTransitionRan();
}

// The timer was off while this screen followed; once follows() is false, this turns it on unless a
// transition is running.
void ShowController::lead()
{
    updateTimer();
}

bool ShowController::follows() const
{
    return environment_.lockstep && environment_.lockstep->follows(*this);
}

void ShowController::timerFired()
{
    reported([this] { nextTransition(); });
}

void ShowController::nextTransition()
{
    // Stopping first brings in the picture decoded meanwhile, so the new transition shows it. The
    // style is drawn once and given to the followers before this screen moves; an empty one leaves
    // each component's style as it is.
    stopRunning();
    const std::optional<std::uint8_t> style = styles_.next(random_);
    // The screens in step go along, each reporting its own failure.
    if (environment_.lockstep && environment_.lockstep->leads(*this))
        for (ShowController* follower : environment_.lockstep->followers())
            follower->follow(style);
    transition(style);
}

void ShowController::stopRunning()
{
    if (show_.Busy()) {
        show_.Stop();
        // An interrupted transition still needs its completion step, or the picture waiting in
        // coming_ would not be taken and the next transition would repeat the old one.
        completionStep();
    }
}

void ShowController::transition(std::optional<std::uint8_t> style)
{
    if (style)
        show_.SetStyle(*style);
    if (clearNext_) {
        show_.Clear();
        surface_.paintNow();
    }
    // Started before Execute() so that the following picture decodes while this one, already set,
    // is being shown.
    startLoading();
    show_.Execute();
    updateTimer();
}

// The waiting picture must be taken first, as startLoading() does nothing while coming_ is valid.
// The timer comes last, so its interval begins once the picture is in.
void ShowController::completionStep()
{
    loadNextPicture();
    startLoading();
    updateTimer();
}

void ShowController::loadNextPicture()
{
    if (!coming_.valid())
        return;
    if (const std::optional<NextPicture> next = awaited(coming_))
        takePicture(*next);
}

void ShowController::startLoading()
{
    // Without a picture no transition runs and none completes to take another.
    if (!pictures_ || coming_.valid() || show_.Picture().isEmpty())
        return;
    // Frames come first: the decode takes the time they leave.
    coming_ = decodeNext(true);
}

std::future<NextPicture> ShowController::decodeNext(bool idle) const
{
    std::promise<NextPicture> promise;
    std::future<NextPicture> decoded = promise.get_future();
    // Detached: a show that ends leaves it to finish alone. It owns all it uses.
    std::thread([promise = std::move(promise), pictures = pictures_, load = pictureLoad(), buffer = readBuffer_,
                 taker = pictureTaker(), idle]() mutable {
        if (idle)
            PlainThreads::instance().setCurrentThreadPriority(tpIdle);
        try {
            promise.set_value(pictures->next(load, *buffer, taker));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }).detach();
    return decoded;
}

// Waits in steps of 20 ms so that an ending show is not held up by a slow decode. Nothing comes
// back only in that case; without an `ending` callback it blocks until the decode is done.
std::optional<NextPicture> ShowController::awaited(std::future<NextPicture>& decoding) const
{
    if (environment_.ending)
        while (decoding.wait_for(kEndingCheck) != std::future_status::ready)
            if (environment_.ending())
                return std::nullopt;
    return decoding.get();
}

void ShowController::updateTimer()
{
    // Off during a transition, so the interval counts the pause between two; off for a follower,
    // whose transitions come from its leader.
    timer_.setEnabled(!show_.Busy() && !follows());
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
