#include "platform/ui/DesktopCapture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstring>

namespace vistrel {

Bitmap24 CaptureDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    const QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_BGR888);
    if (image.isNull())
        return {};
    // Our rows are laid out exactly like Format_BGR888's (3 bytes per pixel, blue first,
    // rows padded to 4 bytes); only the padding may differ, so copy row by row.
    Bitmap24 bitmap(image.width(), image.height());
    const std::size_t rowBytes = std::size_t(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bitmap.row(y), image.constScanLine(y), rowBytes);
    return bitmap;
}

} // namespace vistrel
