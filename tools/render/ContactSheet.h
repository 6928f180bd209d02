#pragma once

#include "platform/raster/Bitmap.h"
#include "tools/render/RenderOptions.h"

#include <QImage>

namespace vistrel {

// One frame of every style from options.style to *options.lastStyle, in labelled cells of
// options.cellWidth x options.cellHeight: both pictures cropped to the cell's proportions
// and scaled to it, so pictures of any size can be compared. Needs a QGuiApplication
// (the labels are text).
QImage renderContactSheet(const RenderOptions& options);

// Renders the sheet and writes it to options.outPath as writeFrame does.
void writeContactSheet(const RenderOptions& options);

// The picture as 24-bit pixels.
Bitmap24 bitmapOf(const QImage& image);

} // namespace vistrel
