/*
 * Turns the viewer's requests into archive reads and calls on the view. open has to come first, as
 * paging and extraction reach the reader through archive(), which throws while there is none. Each
 * loaded picture passes through show into shown_, which the view draws and the wallpaper code
 * later saves.
 */
#include "config/ViewerController.h"

#include "archive/OpenArchive.h"
#include "config/PictureExtractor.h"
#include "config/WallpaperSetter.h"

#include <exception>
#include <stdexcept>

namespace vistrel {

ViewerController::ViewerController(const ConfigEnvironment& environment, ViewerView& view)
    : environment_(environment), view_(view)
{
}

// Defined here because the header only declares TArchiveReader, and unique_ptr needs the complete
// type to delete it.
ViewerController::~ViewerController() = default;

void ViewerController::open()
{
    reportFailure(tr("Cannot read the pictures that come with this program."), [this] { openArchive(); });
}

void ViewerController::openArchive()
{
    // If this throws, reader_ stays null and later paging or extraction reports that no archive is
    // open.
    reader_ = OpenArchive(environment_.archiveFile);
    view_.showTitle(reader_->Title());
    view_.setAboutText(reader_->AboutText());
    if (reader_->ExtractLocked()) {
        // Set before the first picture is loaded, so the lock holds even if that load fails.
        extractLocked_ = true;
        view_.lockExtraction();
    }
    show(reader_->LoadNext());
}

void ViewerController::showNext()
{
    reportFailure(tr("Cannot show this picture."), [this] {
        // Switched before loading: if the load fails, the about text is already gone and shown_
        // keeps the earlier picture.
        view_.showPictureArea();
        show(archive().LoadNext());
    });
}

void ViewerController::showPrevious()
{
    reportFailure(tr("Cannot show this picture."), [this] {
        view_.showPictureArea();
        TArchiveReader& reader = archive();
        // Both directions end in LoadNext, so without this step the request would page forward.
        reader.StepBack();
        show(reader.LoadNext());
    });
}

void ViewerController::showAbout()
{
    view_.showAbout();
}

void ViewerController::setWallpaper(const WallpaperChoice& choice)
{
    reportFailure(tr("Cannot set the wallpaper."), [&] {
        // reportFailure would also catch std::invalid_argument, but with the general text.
        try {
            setShownWallpaper(choice);
        } catch (const std::invalid_argument& e) {
            // Only the position fields are read as numbers.
            environment_.report(tr("The position must be given in whole numbers; the wallpaper was not changed.").toStdString(), e.what());
        }
    });
}

void ViewerController::setShownWallpaper(const WallpaperChoice& choice)
{
    if (shown_.isEmpty())
        throw std::runtime_error("no picture is shown that could become the wallpaper");
    WallpaperSetter setter(environment_.windowsFolder, environment_.registryFile,
                           environment_.applyWallpaper);
    // A false result is no exception: the bitmap and the registry values are already written by
    // then.
    if (!setter.set(shown_.bitmap(), choice))
        environment_.report(tr("The wallpaper was saved as %1, but the desktop did not take it.").arg(QString::fromStdString(setter.wallpaperFile())).toStdString(),
                            "no desktop tool (gsettings, xfconf-query or feh) took the wallpaper");
}

void ViewerController::extractPictures()
{
    if (extractLocked_)
        return;
    reportFailure(tr("Not all pictures were saved to the folder %1.").arg(QString::fromStdString(environment_.extractFolder)),
                  [this] { writePicturesOut(); });
}

void ViewerController::writePicturesOut()
{
    // Fetched before the announcement, so that without an archive only the failure is reported.
    TArchiveReader& reader = archive();
    environment_.report(tr("The pictures are saved to the folder %1").arg(QString::fromStdString(environment_.extractFolder)).toStdString(), {});
    ExtractPictures(reader, environment_.extractFolder);
}

TArchiveReader& ViewerController::archive()
{
    if (!reader_)
        throw std::runtime_error("no picture archive is open");
    return *reader_;
}

void ViewerController::show(Picture picture)
{
    // Stored first, so the view gets a reference to the member and not to the parameter, which
    // ends with this call.
    shown_ = std::move(picture);
    view_.showPicture(shown_);
}

void ViewerController::reportFailure(const QString& text, const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::exception& e) {
        environment_.report(text.toStdString(), e.what());
    }
}

} // namespace vistrel
