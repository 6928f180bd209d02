#include "platform/ui/FormLook.h"

#include "platform/ui/CjkFont.h"

#include <QWidget>

namespace vistrel {

void ApplyFormLook(QWidget& form)
{
    form.setFont(CjkFont());
    // The default style puts the caption above the frame, 16 pixels down into the box
    // where the designed controls already sit.
    form.setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 7px; padding: 0 2px; }"));
}

} // namespace vistrel
