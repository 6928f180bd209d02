/*
 * Composes one frame for each listed style and sets the frames out in a labelled grid. The two
 * pictures are loaded once, already at cell size, and shared by all cells, as is one random
 * generator, so the cells must be composed in list order for a seed to give the same sheet again.
 * Labels come from libvips as a coverage mask, which is blended into the sheet pixel by pixel.
 */
#include "tools/render/ContactSheet.h"

#include "tools/render/FrameRender.h"
#include "tools/vips/VipsPicture.h"

#include <algorithm>
#include <memory>

namespace vistrel {

namespace {

constexpr int kLabelHeight = 16;
constexpr Rgb kSheetColour{128, 128, 128};

// Does not clip, so the cell must lie wholly inside the sheet.
void copyInto(Bitmap24& sheet, const Bitmap24& cell, int left, int top)
{
    for (int y = 0; y < cell.height(); ++y)
        std::copy_n(cell.row(y), 3 * std::size_t(cell.width()), sheet.row(top + y) + 3 * std::size_t(left));
}

} // namespace

void drawLabel(Bitmap24& bitmap, int x, int y, const std::string& text)
{
    StartVips(0);
    VipsPicture mask;
    CheckVips(vips_text(mask.receive(), text.c_str(), "font", "DejaVu Sans 9", "dpi", 72, nullptr),
              "the label \"" + text + "\" cannot be drawn");
    std::size_t size = 0;
    const std::unique_ptr<void, decltype(&g_free)> coverage(vips_image_write_to_memory(mask.get(), &size), g_free);
    if (!coverage)
        CheckVips(-1, "the label \"" + text + "\" cannot be drawn");
    const auto* alpha = static_cast<const std::uint8_t*>(coverage.get());
    for (int row = 0; row < mask.height(); ++row)
        for (int column = 0; column < mask.width(); ++column) {
            // The mask has one band of one byte: 0 is background, 255 is fully inside a letter.
            const int a = alpha[std::size_t(row) * std::size_t(mask.width()) + std::size_t(column)];
            const int px = x + column, py = y + row;
            if (a == 0 || px < 0 || py < 0 || px >= bitmap.width() || py >= bitmap.height())
                continue;
            std::uint8_t* sample = bitmap.row(py) + 3 * std::size_t(px);
            // Moves each channel towards white by a/255, rounded: 128 at coverage 128 becomes 128
            // + (127 * 128 + 127) / 255 = 192, and coverage 255 gives exactly 255.
            for (int c = 0; c < 3; ++c)
                sample[c] = std::uint8_t(sample[c] + ((255 - sample[c]) * a + 127) / 255);
        }
}

Bitmap24 renderContactSheet(const RenderOptions& options)
{
    const int w = options.cellWidth, h = options.cellHeight;
    const Picture oldPic = loadCellPicture(options.oldPath, w, h);
    const Picture newPic = loadCellPicture(options.newPath, w, h);
    // One sequence across the cells, as a show draws it.
    Random random = renderRandom(options);

    const int count = int(options.styles.size());
    // Cells 320 wide give 1920 / 320 = 6 columns; a cell wider than 1920 gives 0, which is raised
    // to 1.
    const int columns = std::max(1, std::min(count, 1920 / w));
    // Rounds up: 7 styles in 6 columns take (7 + 5) / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    Bitmap24 sheet(columns * w, rows * (h + kLabelHeight), kSheetColour);
    for (int i = 0; i < count; ++i) {
        const int style = options.styles[std::size_t(i)];
        const int x = i % columns * w;
        const int y = i / columns * (h + kLabelHeight);
        drawLabel(sheet, x + 4, y + 2, "style " + std::to_string(style) + ", P " + std::to_string(options.progress));
        copyInto(sheet, composeStyleFrame(oldPic, newPic, style, options.progress, options.step, random), x,
                 y + kLabelHeight);
    }
    return sheet;
}

} // namespace vistrel
