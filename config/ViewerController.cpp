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

ViewerController::~ViewerController() = default;

void ViewerController::open()
{
    reportFailure("无法读取本程序所带的图片。", [this] { openArchive(); });
}

void ViewerController::openArchive()
{
    reader_ = OpenArchive(environment_.archiveFile);
    view_.showTitle(reader_->Title());
    view_.setAboutText(reader_->AboutText());
    if (reader_->ExtractLocked()) {
        extractLocked_ = true;
        view_.lockExtraction();
    }
    show(reader_->LoadNext());
}

void ViewerController::showNext()
{
    reportFailure("无法显示这张图片。", [this] {
        view_.showPictureArea();
        show(archive().LoadNext());
    });
}

void ViewerController::showPrevious()
{
    reportFailure("无法显示这张图片。", [this] {
        view_.showPictureArea();
        TArchiveReader& reader = archive();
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
    reportFailure("无法设为桌面背景。", [&] {
        try {
            setShownWallpaper(choice);
        } catch (const std::invalid_argument& e) {
            // Only the position fields are read as numbers.
            environment_.report("指定位置要填整数，桌面背景没有改变。", e.what());
        }
    });
}

void ViewerController::setShownWallpaper(const WallpaperChoice& choice)
{
    if (shown_.isEmpty())
        throw std::runtime_error("no picture is shown that could become the wallpaper");
    WallpaperSetter setter(environment_.windowsFolder, environment_.registryFile,
                           environment_.applyWallpaper);
    if (!setter.set(shown_.bitmap(), choice))
        environment_.report("桌面背景图片已存为" + setter.wallpaperFile() + "，但桌面没有更新。",
                            "no desktop tool (gsettings, xfconf-query or feh) took the wallpaper");
}

void ViewerController::extractPictures()
{
    if (extractLocked_)
        return;
    reportFailure("图片没有全部释放到" + environment_.extractFolder + "目录下。",
                  [this] { writePicturesOut(); });
}

void ViewerController::writePicturesOut()
{
    TArchiveReader& reader = archive();
    environment_.report("释放图片到" + environment_.extractFolder + "目录下", {});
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
    shown_ = std::move(picture);
    view_.showPicture(shown_);
}

void ViewerController::reportFailure(const std::string& text, const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::exception& e) {
        environment_.report(text, e.what());
    }
}

} // namespace vistrel
