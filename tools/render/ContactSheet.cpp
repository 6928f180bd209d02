#include "tools/render/ContactSheet.h"

#include "tools/render/FrameRender.h"

#include <QPainter>

#include <cstring>

namespace vistrel {

namespace {

constexpr int kLabelHeight = 16;

QImage wrap(const Bitmap24& bitmap)
{
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), qsizetype(bitmap.stride()),
                  QImage::Format_BGR888);
}

// The picture cropped to the cell's proportions, centred, and scaled to the cell.
Picture cellPicture(const std::string& path, int width, int height)
{
    const Picture picture = loadPicture(path);
    QImage image = wrap(picture.bitmap()).scaled(width, height, Qt::KeepAspectRatioByExpanding,
                                                 Qt::SmoothTransformation);
    Picture cell;
    cell.setBitmap(bitmapOf(image.copy((image.width() - width) / 2, (image.height() - height) / 2, width, height)));
    return cell;
}

} // namespace

Bitmap24 bitmapOf(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_BGR888);
    Bitmap24 bitmap(pixels.width(), pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bitmap.row(y), pixels.constScanLine(y), std::size_t(pixels.width()) * 3);
    return bitmap;
}

void writeContactSheet(const RenderOptions& options)
{
    writeFrame(bitmapOf(renderContactSheet(options)), options.outPath);
}

QImage renderContactSheet(const RenderOptions& options)
{
    const int w = options.cellWidth, h = options.cellHeight;
    const Picture oldPic = cellPicture(options.oldPath, w, h);
    const Picture newPic = cellPicture(options.newPath, w, h);
    // One sequence across the cells, as a show draws it.
    Random random = renderRandom(options);

    const int count = *options.lastStyle - options.style + 1;
    const int columns = std::max(1, std::min(count, 1920 / w));
    const int rows = (count + columns - 1) / columns;
    QImage sheet(columns * w, rows * (h + kLabelHeight), QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (int i = 0; i < count; ++i) {
        const int style = options.style + i;
        const int x = i % columns * w;
        const int y = i / columns * (h + kLabelHeight);
        painter.drawText(x + 4, y + kLabelHeight - 4,
                         QString("style %1, P %2").arg(style).arg(options.progress));
        painter.drawImage(x, y + kLabelHeight,
                          wrap(composeStyleFrame(oldPic, newPic, style, options.progress, options.step, random)));
    }
    return sheet;
}

} // namespace vistrel
