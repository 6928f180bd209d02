#include "tools/render/FrameRender.h"

#include "picshow/PicShow.h"
#include "picshow/qt/PlatformThreads.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Random.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vistrel {

namespace {

// The component off screen: nothing to invalidate or paint.
class OffscreenHost : public PicShowHost {
public:
    void invalidate(const Rect&) override {}
    void updateNow() override {}
    void present(const BitmapXrgb&, std::span<const Rect>) override {}
    void boundsChanged(const Rect&) override {}
    void reportFailure(const std::string&) override {}
    ThreadServices& threads() override { return PlatformThreads::instance(); }
};

std::string sizeText(const Picture& p)
{
    return std::to_string(p.width()) + " x " + std::to_string(p.height());
}

std::string lowerExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace

Picture loadPicture(const std::string& path)
{
    Picture picture;
    try {
        picture.loadFromFile(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    if (picture.isEmpty())
        throw std::runtime_error(path + ": the picture is empty");
    return picture;
}

Bitmap24 composeStill(const Bitmap24& oldPic, const Bitmap24& newPic, int style, int progress,
                      int step)
{
    OffscreenHost host;
    TCustomPicShow show(host);
    show.SetAutoSize(false);
    show.SetStyle(TShowStyle(style));
    show.SetStep(std::uint16_t(step));
    show.ComposeStill(oldPic, newPic, progress);
    return show.Screen().clone();
}

Bitmap24 renderFrame(const RenderOptions& options)
{
    const Picture oldPicture = loadPicture(options.oldPath);
    const Picture newPicture = loadPicture(options.newPath);
    if (oldPicture.width() != newPicture.width() || oldPicture.height() != newPicture.height())
        throw std::runtime_error("the pictures differ in size: " + options.oldPath + " is "
                                 + sizeText(oldPicture) + ", " + options.newPath + " is "
                                 + sizeText(newPicture));
    if (options.seed)
        seedRandom(*options.seed);
    return composeStill(oldPicture.bitmap(), newPicture.bitmap(), options.style, options.progress,
                        options.step);
}

void writeFrame(const Bitmap24& frame, const std::string& path)
{
    const std::string ext = lowerExtension(path);
    if (ext == "bmp") {
        SaveBmp(frame, path);
        return;
    }
    if (ext != "png")
        throw std::runtime_error(path + ": the output must end in .bmp or .png");
    const QImage image(frame.bits(), frame.width(), frame.height(), qsizetype(frame.stride()),
                       QImage::Format_BGR888);
    if (!image.save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error(path + ": the PNG file could not be written");
}

} // namespace vistrel
