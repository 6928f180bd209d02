#pragma once

#include "platform/raster/Color.h"

#include <QLabel>

namespace vistrel {

// A panel that shows a colour, and no text over it, and reports clicks on it.
class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent);

    Rgb color() const { return color_; }
    void setColor(Rgb color);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Rgb color_{};
};

} // namespace vistrel
