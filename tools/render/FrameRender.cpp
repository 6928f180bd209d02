#include "tools/render/FrameRender.h"

#include "picshow/PicShow.h"
#include "picshow/PlainThreads.h"
#include "picshow/StillFrame.h"
#include "platform/raster/Picture.h"

#include "platform/files/AtomicWrite.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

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
    ThreadServices& threads() override { return PlainThreads::instance(); }
};

std::string sizeText(const Picture& p)
{
    return std::to_string(p.width()) + " x " + std::to_string(p.height());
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

Bitmap24 composeStyleFrame(const Picture& oldPic, const Picture& newPic, int style, int progress,
                           int step, Random& random)
{
    OffscreenHost host;
    TCustomPicShow show(host);
    show.SetRandom(random);
    show.SetStyle(TShowStyle(style));
    show.SetStep(std::uint16_t(step));
    show.SetPicture(&newPic); // the client takes the pictures' size
    ShowAsOldImage(show, oldPic);
    HoldTransitionAt(show, newPic, progress);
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
    Random random = renderRandom(options);
    return composeStyleFrame(oldPicture, newPicture, options.style, options.progress, options.step, random);
}

Random renderRandom(const RenderOptions& options)
{
    return options.seed ? Random(*options.seed) : Random();
}

// Encoded in memory, then written as a whole: a failed write keeps the previous file.
void writeFrame(const Bitmap24& frame, const std::string& path)
{
    const std::optional<ImageFormat> format = imageFormatOf(path);
    if (!format)
        throw std::runtime_error(path + ": the output must end in .bmp or .png");
    if (*format == ImageFormat::Bmp) {
        const std::vector<std::uint8_t> bmp = EncodeBmp(frame);
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size()));
        return;
    }
    const QImage image(frame.bits(), frame.width(), frame.height(), qsizetype(frame.stride()),
                       QImage::Format_BGR888);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw std::runtime_error(path + ": the picture could not be encoded as PNG");
    WriteFileAtomically(path, std::string_view(png.constData(), std::size_t(png.size())));
}

} // namespace vistrel
