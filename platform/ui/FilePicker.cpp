/*
 * Asks for one existing file through Qt's dialog; an empty path means cancelled, any other is
 * returned absolute.
 */
#include "platform/ui/FilePicker.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vistrel {

std::optional<std::string> FilePicker::pickFile(QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(parent);
    if (path.isEmpty())
        return std::nullopt;
    return QFileInfo(path).absoluteFilePath().toStdString();
}

} // namespace vistrel
