// Renders one frame of every region and pixel style (58 to 127) from two photos into a
// contact sheet PNG, to look at the styles as a viewer sees them:
//   vistrel_region_styles_sheet OLD.jpg NEW.jpg OUT.png [PROGRESS [SEED]]
// The random styles draw from the generator seeded with SEED (default 1).
#include "picshow/FrameBuilder.h"
#include "picshow/RegionStyles.h"
#include "platform/raster/Random.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr int kCellWidth = 320;
constexpr int kCellHeight = 200;
constexpr int kColumns = 7;
// Height of the text strip above each picture, added to the cell height for every row.
constexpr int kLabelHeight = 16;

// The photo cropped to the cell's proportions and scaled to the cell.
vistrel::Bitmap24 loadCell(const char* path)
{
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull())
        throw std::runtime_error(std::string("cannot read the picture ") + path);
    // Expanding makes the picture cover the cell with one side possibly too long. A 4000 x 3000
    // photo becomes 320 x 240, and the centred crop below then drops 20 rows at the top and 20 at
    // the bottom.
    image = image.scaled(kCellWidth, kCellHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    image = image
                .copy((image.width() - kCellWidth) / 2, (image.height() - kCellHeight) / 2, kCellWidth,
                      kCellHeight)
                .convertToFormat(QImage::Format_BGR888);
    vistrel::Bitmap24 bitmap(kCellWidth, kCellHeight);
    // Copied row by row because the two images may pad their rows differently; only the 320 * 3 =
    // 960 pixel bytes are taken.
    for (int y = 0; y < kCellHeight; ++y)
        std::memcpy(bitmap.row(y), image.constScanLine(y), std::size_t(kCellWidth) * 3);
    return bitmap;
}

QImage toImage(const vistrel::Bitmap24& bitmap)
{
    // This QImage only borrows the bitmap's memory, so the deep copy is what lets the result
    // outlive the bitmap.
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), qsizetype(bitmap.stride()),
                  QImage::Format_BGR888)
        .copy();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OLD.jpg NEW.jpg OUT.png [PROGRESS [SEED]]\n", argv[0]);
        return 2;
    }
    // A file tool: no display needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform setting while this object is built, so the variable must be set before
    // it. Drawing text also needs the application to exist.
    QGuiApplication app(argc, argv);
    try {
        // A value that is not a number throws and ends in the handler below with exit code 1.
        const int progress = argc > 4 ? std::stoi(argv[4]) : 50;
        // Seeded once for the whole sheet, so what one random style draws shifts the numbers the
        // later ones get.
        vistrel::seedRandom(argc > 5 ? std::uint32_t(std::stoul(argv[5])) : 1);
        const vistrel::Bitmap24 oldPic = loadCell(argv[1]);
        const vistrel::Bitmap24 newPic = loadCell(argv[2]);
        const int styles = vistrel::kLastRegionStyle - vistrel::kFirstRegionStyle + 1;
        // Rounds up so a partly filled last row still fits: 70 styles give (70 + 6) / 7 = 10 rows.
        const int rows = (styles + kColumns - 1) / kColumns;
        QImage sheet(kColumns * kCellWidth, rows * (kCellHeight + kLabelHeight), QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter painter(&sheet);
        painter.setPen(Qt::white);
        for (int i = 0; i < styles; ++i) {
            const int style = vistrel::kFirstRegionStyle + i;
            vistrel::Bitmap24 screen(kCellWidth, kCellHeight);
            int p = progress;
            const vistrel::FrameInputs in{.Screen = screen,
                                          .OldPic = oldPic,
                                          .NewPic = newPic,
                                          .style = style,
                                          .step = 4,
                                          .invalidateArea = {},
                                          .onBeforeNewFrame = {},
                                          .onCustomDraw = {},
                                          .onAfterNewFrame = {}};
            vistrel::ComposeFrame(in, p);
            // Cells fill row by row: i = 9 lands in column 2 of row 1, at x = 640, y = 216.
            const int x = i % kColumns * kCellWidth;
            const int y = i / kColumns * (kCellHeight + kLabelHeight);
            // The y passed to drawText is the baseline, which leaves 4 pixels for descenders above
            // the picture.
            painter.drawText(x + 4, y + kLabelHeight - 4, QString("style %1, P %2").arg(style).arg(progress));
            painter.drawImage(x, y + kLabelHeight, toImage(screen));
        }
        // Painting must be finished before the image is saved.
        painter.end();
        if (!sheet.save(QString::fromLocal8Bit(argv[3])))
            throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
