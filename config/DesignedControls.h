#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vistrel {

// Controls placed at designed positions, as the configuration's windows are built. Each
// gets `name` as its object name (a designed control's name, which tests and the
// text fit find it by).

// A push button that is never the default: Enter in an edit must not press it.
QPushButton* DesignedButton(const char* name, const QString& caption, QWidget* parent, QRect place);
QCheckBox* DesignedCheckBox(const char* name, const QString& caption, QWidget* parent, QRect place, bool checked);
// Sized to its text, like the designer's auto-sized labels.
QLabel* DesignedLabel(const char* name, const QString& caption, QWidget* parent, QPoint place);
QLineEdit* DesignedEdit(const char* name, QWidget* parent, QRect place);

// `widget` named `name`.
template <typename Control>
Control* Named(Control* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace vistrel
