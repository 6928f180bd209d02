#pragma once

#include "picshow/PicShow.h"
#include "picshow/PicShowHost.h"

#include <QRegion>
#include <QWidget>

#include <memory>

namespace vistrel {

// Hosts a TPicShow on a Qt widget. The widget is an alien child (no native window of
// its own) and opaque: the component paints every pixel of it. Its geometry and the
// component's bounds follow each other; Qt tells a hidden widget's new geometry only
// when it is shown, so place it through picShow().SetBounds (or Align = alClient)
// before a transition runs on a hidden widget.
class PicShowWidget : public QWidget, private PicShowHost {
    Q_OBJECT
public:
    explicit PicShowWidget(QWidget* parent = nullptr);
    ~PicShowWidget() override;

    TPicShow& picShow() { return *show_; }

    // The component measures and draws in device pixels, `scale` of them to each of the
    // widget's (a Wayland output's integer scale), so its pictures are not enlarged by
    // the compositor. The component's bounds follow.
    void setDevicePixelScale(int scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void invalidate(const Rect& area) override;
    void updateNow() override;
    void present(const BitmapXrgb& buffer, std::span<const Rect> areas) override;
    void boundsChanged(const Rect& bounds) override;
    void reportFailure(const std::string& message) override;
    ThreadServices& threads() override;

    void followGeometry();
    // A rectangle of the widget's pixels in the component's, and one of the component's
    // in the widget's (all of it covered).
    QRect toDevice(const QRect& r) const;
    QRect fromDevice(const QRect& r) const;
    void fillParentWhenAligned();

    std::unique_ptr<TPicShow> show_;
    // Asked for and not yet painted, in widget coordinates: what an immediate update paints.
    QRegion pending_;
    int scale_ = 1;
};

} // namespace vistrel
