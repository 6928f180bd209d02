/*
 * Builds controls at fixed places for the configuration's windows, each owned by the parent it is
 * given and named through Named().
 */
#include "config/DesignedControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vistrel {

QPushButton* DesignedButton(const char* name, const QString& caption, QWidget* parent, QRect place)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setGeometry(place);
    // Inside a QDialog a push button is auto-default unless this is switched off.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* DesignedCheckBox(const char* name, const QString& caption, QWidget* parent, QRect place, bool checked)
{
    auto* c = Named(new QCheckBox(caption, parent), name);
    c->setGeometry(place);
    c->setChecked(checked);
    return c;
}

QLabel* DesignedLabel(const char* name, const QString& caption, QWidget* parent, QPoint place)
{
    auto* l = Named(new QLabel(caption, parent), name);
    l->move(place);
    // No layout sizes the label, so without this a longer caption would be cut off.
    l->adjustSize();
    return l;
}

QLineEdit* DesignedEdit(const char* name, QWidget* parent, QRect place)
{
    auto* e = Named(new QLineEdit(parent), name);
    e->setGeometry(place);
    return e;
}

} // namespace vistrel
