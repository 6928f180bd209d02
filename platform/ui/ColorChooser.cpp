/*
 * Asks for a colour through Qt's dialog and stores only a confirmed answer, so cancelling leaves
 * the next opening's start colour unchanged.
 */
#include "platform/ui/ColorChooser.h"

#include <QColor>
#include <QColorDialog>

namespace vistrel {

std::optional<Rgb> ColorChooser::choose(QWidget* parent)
{
    std::optional<Rgb> chosen = ask(parent, last_);
    if (chosen)
        last_ = *chosen;
    return chosen;
}

std::optional<Rgb> ColorChooser::ask(QWidget* parent, Rgb start)
{
    const QColor color = QColorDialog::getColor(QColor(start.r, start.g, start.b), parent);
    // getColor() reports a cancelled dialog as an invalid colour.
    if (!color.isValid())
        return std::nullopt;
    return Rgb{std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue())};
}

} // namespace vistrel
