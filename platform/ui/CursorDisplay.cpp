#include "platform/ui/CursorDisplay.h"

#include <QCursor>
#include <QGuiApplication>

namespace vistrel {

namespace {

int displayCount = 0;

// The blank cursor is one override on the application's cursor stack, pushed when the
// count drops below zero and popped when it comes back, so windows keep their shapes.
void change(int delta)
{
    const bool wasHidden = displayCount < 0;
    displayCount += delta;
    const bool hidden = displayCount < 0;
    if (hidden == wasHidden || !qGuiApp)
        return;
    if (hidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

int CursorDisplay::hide()
{
    change(-1);
    return displayCount;
}

int CursorDisplay::show()
{
    change(+1);
    return displayCount;
}

int CursorDisplay::count()
{
    return displayCount;
}

} // namespace vistrel
