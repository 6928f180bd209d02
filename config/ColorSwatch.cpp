/*
 * Paints a label in one colour through its palette's window role and turns a left-button release
 * inside it into clicked().
 */
#include "config/ColorSwatch.h"

#include <QMouseEvent>

namespace vistrel {

ColorSwatch::ColorSwatch(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setColor(color_);
}

void ColorSwatch::setColor(Rgb color)
{
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(color.r, color.g, color.b));
    setPalette(p);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the swatch before its release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace vistrel
