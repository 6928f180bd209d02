#pragma once

#include "archive/ArchiveReader.h"
#include "settings/ShowSettings.h"
#include "picshow/PicShow.h"
#include "platform/ui/Timer.h"
#include "show/MouseMoveRule.h"
#include "show/NextPicture.h"
#include "show/PictureFolder.h"
#include "show/StyleSequence.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace vistrel {

class PicShowWidget;

// Where the show takes its pictures and settings from; empty paths mean the running
// program's own archive and the settings file beside it.
struct ShowFiles {
    std::string archiveFile;
    std::string settingsFile;
};

// The screen saver's show: a borderless, topmost window over the whole primary screen
// that plays pictures (from the archive or a folder) through the transition component
// until a key, a click or a mouse movement closes it. Creating it runs FormCreate; the
// first activation after showOnScreen starts the first transition.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(ShowFiles files = {});
    ~TMainForm() override;

    // Shows the window over the primary screen, above everything, bypassing the window
    // manager, and asks for the keyboard.
    void showOnScreen();

    TPicShow& PicShow();
    const Timer& ShowTimer() const { return timer_; }
    bool UsesArchive() const { return useArchive_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void TimerTimer();
    void PicShowComplete();
    void PicShowCustomDraw(const Bitmap24& picture, Bitmap24& screen);
    void PicShowMouseMove(int x, int y);

    void createSteps();
    void LoadBackground(const ShowSettings& settings);
    static bool capturesDesktop(const ShowSettings& settings);
    void LoadFolderPicture();
    void NextTransition();
    void CompletionStep();
    void UpdateTimer();
    void loadNextPicture();
    // Puts `next` into the component (or empties it) and reports what failed.
    void takePicture(const NextPicture& next);
    // Runs one handler step; an error is shown in a message box. Returns whether it
    // ran through.
    template <typename Step>
    bool reported(Step step);

    ShowFiles files_;
    PicShowWidget* picShowWidget_;
    Timer timer_;
    std::unique_ptr<TArchiveReader> reader_;
    Random random_; // the style sequence's, the folder's and the component's draws
    StyleSequence styles_{true, true, 0};
    bool clearNext_ = true;
    bool clearOldSetting_ = true;
    std::unique_ptr<PictureFolder> fileList_;
    bool firstActivation_ = true;
    bool useArchive_ = true;
    MouseMoveRule mouseRule_;
};

} // namespace vistrel
