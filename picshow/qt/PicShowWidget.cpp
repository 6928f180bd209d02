/*
 * Carries events and rectangles between a Qt widget and the component it owns. Paint, enter and
 * leave events are passed on to the component, and present copies its buffer to the widget during
 * a paint. Areas reported through invalidate gather in pending_ until Qt paints them or updateNow
 * forces it. toDevice and fromDevice convert between widget pixels and the component's device
 * pixels, while followGeometry and boundsChanged keep the two geometries in step.
 */
#include "picshow/qt/PicShowWidget.h"

#include "picshow/qt/PlatformThreads.h"
#include "platform/ui/MessageBox.h"

#include <QEnterEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vistrel {

namespace {

QRect toQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

Rect fromQRect(const QRect& r)
{
    // QRect::right() is left + width - 1, so the exclusive edge is computed from the width
    // instead.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

PicShowWidget::PicShowWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    show_ = std::make_unique<TPicShow>(static_cast<PicShowHost&>(*this));
    const QColor window = palette().color(QPalette::Window);
    show_->SetColor({std::uint8_t(window.red()), std::uint8_t(window.green()),
                     std::uint8_t(window.blue())});
    setGeometry(toQRect(show_->BoundsRect()));
    if (parent)
        parent->installEventFilter(this);
}

PicShowWidget::~PicShowWidget()
{
    // The component may wait for its worker and still call back into this host.
    show_.reset();
}

void PicShowWidget::paintEvent(QPaintEvent* event)
{
    // Taken off before painting, so an area invalidated during WMPaint stays pending.
    pending_ -= event->region();
    std::vector<Rect> rects;
    for (const QRect& r : event->region())
        rects.push_back(fromQRect(toDevice(r)));
    show_->WMPaint(rects);
}

void PicShowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followGeometry();
}

void PicShowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    followGeometry();
}

void PicShowWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fillParentWhenAligned();
}

void PicShowWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    show_->WMMouseEnter();
}

void PicShowWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    show_->WMMouseLeave();
}

bool PicShowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillParentWhenAligned();
    return QWidget::eventFilter(watched, event);
}

void PicShowWidget::setDevicePixelScale(int scale)
{
    scale_ = std::max(scale, 1);
    followGeometry();
}

QRect PicShowWidget::toDevice(const QRect& r) const
{
    return QRect(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_);
}

// Rounds the far edges up so that a partly covered widget pixel is included: at scale 2, left 3
// and width 4 end at 7 and give left 1 and width 3.
QRect PicShowWidget::fromDevice(const QRect& r) const
{
    const int left = r.left() / scale_, top = r.top() / scale_;
    const int right = (r.left() + r.width() + scale_ - 1) / scale_;
    const int bottom = (r.top() + r.height() + scale_ - 1) / scale_;
    return QRect(left, top, right - left, bottom - top);
}

void PicShowWidget::followGeometry()
{
    const QRect g = toDevice(geometry());
    show_->SetBounds(g.x(), g.y(), g.width(), g.height());
}

void PicShowWidget::fillParentWhenAligned()
{
    if (show_->Align() == alClient && parentWidget())
        setGeometry(parentWidget()->rect());
}

void PicShowWidget::invalidate(const Rect& area)
{
    // The component speaks in parent coordinates; this widget is the control itself.
    const QRect local = fromDevice(toQRect(area.translated(-show_->Left(), -show_->Top()))) & rect();
    if (local.isEmpty())
        return;
    pending_ += local;
    QWidget::update(local);
}

void PicShowWidget::updateNow()
{
    if (pending_.isEmpty())
        return;
    // repaint runs paintEvent before it returns, and that changes pending_, so the region is
    // copied and cleared first.
    const QRegion region = pending_;
    pending_ = QRegion();
    repaint(region);
}

void PicShowWidget::present(const BitmapXrgb& buffer, std::span<const Rect> areas)
{
    // The image borrows the buffer's memory without copying it, so the buffer must stay alive and
    // unchanged until the drawing is done.
    QImage image(reinterpret_cast<const uchar*>(buffer.bits()), buffer.width(), buffer.height(),
                 qsizetype(buffer.stride()), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale_);
    // A painter on a widget works only inside its paintEvent, so present has to be called from
    // within WMPaint.
    QPainter painter(this);
    for (const Rect& area : areas) {
        const QRect source = toQRect(area);
        painter.drawImage(QRectF(source.x() / qreal(scale_), source.y() / qreal(scale_),
                                 source.width() / qreal(scale_), source.height() / qreal(scale_)),
                          image, source);
    }
}

void PicShowWidget::boundsChanged(const Rect& bounds)
{
    const QRect wanted = fromDevice(toQRect(bounds));
    // Stops the echo: setGeometry leads through followGeometry back to SetBounds, so a geometry
    // that already matches is not set again. At scale 2, a width of 5 at left 0 becomes 3 widget
    // pixels, which followGeometry hands back as 6.
    if (geometry() != wanted)
        setGeometry(wanted);
}

void PicShowWidget::reportFailure(const std::string& message)
{
    ShowMessage(message);
}

ThreadServices& PicShowWidget::threads()
{
    return PlatformThreads::instance();
}

} // namespace vistrel
