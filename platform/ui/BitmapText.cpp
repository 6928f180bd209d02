/*
 * Paints one line of text straight into a bitmap's own memory through a QImage that wraps it, so
 * nothing is copied back afterwards. The text's box is measured first, then filled if the style
 * asks, drawn over, and clipped to the bitmap for the return value.
 */
#include "platform/ui/BitmapText.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace vistrel {

namespace {

QColor toQColor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

} // namespace

Rect DrawText(Bitmap24& bitmap, int x, int y, const std::string& text, const TextStyle& style)
{
    if (bitmap.isEmpty())
        return {};
    // The bitmap's rows are those of Format_BGR888, so the image paints them in place.
    QImage image(bitmap.bits(), bitmap.width(), bitmap.height(), qsizetype(bitmap.stride()),
                 QImage::Format_BGR888);
    QFont font(QString::fromStdString(style.family));
    font.setPointSize(style.pointSize);
    const QString line = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFontMetrics metrics(font, &image);

    QRect box(0, 0, metrics.horizontalAdvance(line), metrics.height());
    if (style.centreOnBaseline)
        box.moveTo(x - box.width() / 2, y - metrics.ascent());
    else
        box.moveTo(x, y);

    QPainter painter(&image);
    painter.setFont(font);
    if (style.opaque)
        painter.fillRect(box, toQColor(style.fill));
    painter.setPen(toQColor(style.color));
    painter.drawText(box.left(), box.top() + metrics.ascent(), line);
    painter.end();

    const QRect painted = box.intersected(image.rect());
    if (painted.isEmpty())
        return {};
    // QRect's right() and bottom() name the last pixel inside, so one is added for exclusive
    // edges: a box 30 wide at x 5 has right() 34 and returns 35.
    return {painted.left(), painted.top(), painted.right() + 1, painted.bottom() + 1};
}

} // namespace vistrel
