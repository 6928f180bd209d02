#pragma once

#include "config/ConfigEnvironment.h"
#include "config/ViewerView.h"
#include "config/WallpaperChoice.h"
#include "platform/raster/Picture.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>

namespace vistrel {

class TArchiveReader;

// The viewer's logic, without a window: opens the archive, pages through its pictures,
// shows the about text, makes the shown picture the wallpaper and writes all pictures
// out. Each failure is reported through the environment (a text in the user's language,
// the reason in English as the detail) and ends only the request it happened in.
class ViewerController {
    Q_DECLARE_TR_FUNCTIONS(ViewerController)
public:
    ViewerController(const ConfigEnvironment& environment, ViewerView& view);
    ~ViewerController();
    ViewerController(const ViewerController&) = delete;
    ViewerController& operator=(const ViewerController&) = delete;

    // Opens the archive and shows its title, about text and first picture.
    void open();
    void showNext();
    void showPrevious();
    void showAbout();
    void setWallpaper(const WallpaperChoice& choice);
    void extractPictures();

    // The picture shown (empty when none could be loaded).
    const Picture& shownPicture() const { return shown_; }

private:
    void openArchive();
    void setShownWallpaper(const WallpaperChoice& choice);
    void writePicturesOut();
    // The open archive; raises an error when open could not open it.
    TArchiveReader& archive();
    void show(Picture picture);
    // Runs `operation`; an error it raises ends it and is reported with `text`, the
    // error's own text as the detail.
    void reportFailure(const QString& text, const std::function<void()>& operation);

    const ConfigEnvironment& environment_;
    ViewerView& view_;
    std::unique_ptr<TArchiveReader> reader_;
    bool extractLocked_ = false;
    Picture shown_;
};

} // namespace vistrel
