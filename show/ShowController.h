#pragma once

#include "archive/ArchiveReader.h"
#include "platform/raster/Random.h"
#include "settings/ShowSettings.h"
#include "show/IntervalTimer.h"
#include "show/MouseMoveRule.h"
#include "show/NextPicture.h"
#include "show/PictureCaptions.h"
#include "show/PictureLoad.h"
#include "show/PictureFolder.h"
#include "show/PictureSource.h"
#include "show/ShowEnvironment.h"
#include "show/ShowSurface.h"
#include "show/StyleSequence.h"

#include <future>
#include <memory>
#include <optional>

namespace vistrel {

// The show's logic, whatever it draws on: reads the settings and the archive, picks
// the picture and the style of each transition, starts the next one when the timer
// fires, reports what fails and goes on, and decides when the user's input ends the
// show. A failure is reported through the environment and ends the step it happened in.
//
// It completes the surface's transitions (it sets the component's OnComplete); the
// surface's owner clears that handler before the component could outlive it.
class ShowController {
public:
    ShowController(ShowEnvironment environment, ShowSurface& surface, IntervalTimer& timer);
    ~ShowController();
    ShowController(const ShowController&) = delete;
    ShowController& operator=(const ShowController&) = delete;

    // Opens the archive, applies the settings, loads the background and starts decoding
    // the first picture, which the first transition takes: a window can open and show
    // its background while it decodes. A failure stops it where it happened (what was
    // prepared stays); returns whether it ran through.
    bool prepare();
    // prepare(), and the first picture taken before it returns.
    bool create();
    // Whether the first transition finds the first picture decoded (or none to wait for).
    bool firstPictureReady() const;
    // The surface is on the screen: the first time, the first picture is taken if it
    // has not been and the first transition starts; if that fails, the next activation
    // tries again.
    void activated();
    void timerFired();
    // A key or a button: the show ends.
    void inputReceived();
    // The pointer is at (x, y): a movement of a few pixels ends the show.
    void pointerMoved(int x, int y);

    bool usesArchive() const { return useArchive_; }

    // In step with the show's other screens (ShowLockstep): the transition the leader
    // starts, in its style (none: the style stays).
    void follow(std::optional<std::uint8_t> style);
    // This controller leads the show's screens from now on: its timer paces them.
    void lead();

private:
    // The archive named, else the program's own; none for a folder show of a program
    // without one. An installed program without one shows, unless `settings` name a
    // folder, the user's pictures folder (set into `settings`), else the sample archive.
    std::unique_ptr<TArchiveReader> openArchive(ShowSettings& settings);
    // Makes the user's pictures folder, when there is one, the folder of `settings`.
    void takeDefaultFolder(ShowSettings& settings);
    // Opens the archive's or the folder's pictures, or takes those another controller
    // of the show opened.
    void openPictures(const ShowSettings& settings, std::uint32_t seed);
    // How a folder's pictures are picked: the order asked for, and its dates.
    static PictureFolder::Options folderOptions(const ShowSettings& settings);
    // Makes `source` the pictures of this controller and of the others of its show.
    void usePictures(std::shared_ptr<PictureSource> source);
    // The folder has no picture left that loads: says so (unless it is the user's
    // pictures folder, which gives way to the sample archive silently) and turns to the
    // archive's pictures when there is an archive; returns whether it did.
    bool turnToArchive();
    // The program's archive, else an installed program's sample; null when neither opens.
    std::shared_ptr<TArchiveReader> archiveInsteadOfFolder();
    // How pictures are decoded for the component as it is now.
    PictureLoad pictureLoad() const;
    // Who this controller is to the source its show's screens share.
    PictureTaker pictureTaker() const;
    void loadBackground(const ShowSettings& settings);
    bool capturesDesktop(const ShowSettings& settings) const;
    void nextTransition();
    // A transition still running is stopped and completed, as if it had ended.
    void stopRunning();
    // The transition to the picture the component holds, in `style` (none: unchanged).
    void transition(std::optional<std::uint8_t> style);
    // The first transition has run: later ones start from the picture shown unless cleared.
    void firstTransitionRan();
    // Another screen's timer paces this one.
    bool follows() const;
    void completionStep();
    void updateTimer();
    void loadNextPicture();
    // Starts decoding the picture after the one the component holds, on a thread of
    // its own. Called once the component holds its picture, so that the decode runs in
    // the pause before the next transition rather than beside its frames.
    void startLoading();
    // Takes the next picture of the source and decodes it on a thread of its own (at the
    // lowest priority when `idle`), which owns what it uses: nothing waits for it at the
    // end of the show.
    std::future<NextPicture> decodeNext(bool idle) const;
    // The picture `decoding` gives; nothing when the environment says the show is
    // ending before it is there (it is left to finish alone).
    std::optional<NextPicture> awaited(std::future<NextPicture>& decoding) const;
    // Waits for the first picture prepare() started, and takes it.
    void takeFirstPicture();
    // Puts `next` into the component (or empties it) and reports what failed; a folder
    // without a picture left gives way to the archive.
    void takePicture(const NextPicture& next);
    // Runs one step; an error is reported. Returns whether it ran through.
    template <typename Step>
    bool reported(Step step);
    // Tells the user, in the environment's language.
    void report(const Message& message);

    ShowEnvironment environment_;
    ShowSurface& surface_;
    TCustomPicShow& show_;
    IntervalTimer& timer_;
    std::shared_ptr<TArchiveReader> reader_;
    std::shared_ptr<PictureSource> pictures_;
    Random random_; // the style sequence's and the component's draws
    StyleSequence styles_{true, true, 0};
    bool clearNext_ = true;
    bool clearOldSetting_ = true;
    bool firstActivation_ = true;
    bool useArchive_ = true;
    bool defaultFolder_ = false; // the folder is the user's pictures folder
    std::string folderName_;
    bool folderMissing_ = false;
    FillMode fill_ = FillMode::Letterbox;
    int maxCrop_ = 0;
    bool pairs_ = false;
    bool samePicture_ = false;
    std::shared_ptr<PictureCaptions> captions_; // none without Caption
    MouseMoveRule mouseRule_;
    // One picture's file at a time: a decode starts once the one before it is taken.
    std::shared_ptr<ReadBuffer> readBuffer_ = std::make_shared<ReadBuffer>();
    std::future<NextPicture> first_; // from prepare() until taken
    std::future<NextPicture> coming_;
};

} // namespace vistrel
