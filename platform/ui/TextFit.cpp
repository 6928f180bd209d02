#include "platform/ui/TextFit.h"

#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

namespace vistrel {

namespace {

// Between a label and the control after it.
constexpr int kLabelGap = 4;
// Around a push button's caption, on either side.
constexpr int kButtonPadding = 4;
// The left edges of one column may differ by this much, as the designer placed them.
constexpr int kColumnSlack = 3;

bool sameRow(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// A widget whose children are controls of the window rather than parts of itself.
bool isContainer(const QWidget& widget)
{
    return qobject_cast<const QGroupBox*>(&widget) || widget.metaObject() == &QWidget::staticMetaObject;
}

std::vector<QWidget*> controlsOf(QWidget& container)
{
    std::vector<QWidget*> controls;
    for (QObject* child : container.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            controls.push_back(widget);
    return controls;
}

int groupTitleWidth(const QGroupBox& group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    // The title starts where the style puts it and needs as much space after it.
    return label.left() * 2 + group.fontMetrics().horizontalAdvance(group.title());
}

// The width a control has for its text: a label up to the control after it on its row.
int widthGiven(const QWidget& control, const std::vector<QWidget*>& siblings)
{
    if (!qobject_cast<const QLabel*>(&control))
        return control.width();
    int nearest = INT_MAX;
    for (const QWidget* other : siblings)
        if (other != &control && other->x() > control.x() && sameRow(other->geometry(), control.geometry()))
            nearest = std::min(nearest, other->x());
    return nearest == INT_MAX ? control.width() : nearest - control.x() - kLabelGap;
}

bool sameColumn(const QWidget& a, const QWidget& b, int widthA, int widthB)
{
    return std::abs(a.x() - b.x()) <= kColumnSlack && widthA == widthB
           && !sameRow(a.geometry(), b.geometry());
}

int rightmostEdge(const std::vector<QWidget*>& controls)
{
    int right = 0;
    for (const QWidget* c : controls)
        right = std::max(right, c->x() + c->width());
    return right;
}

// Widens the controls inside `container`; returns how much wider it must become.
int makeRoom(QWidget& container, TextRoom room)
{
    const std::vector<QWidget*> controls = controlsOf(container);
    std::map<QWidget*, int> given, need;
    for (QWidget* c : controls) {
        given[c] = widthGiven(*c, controls);
        const int inside = isContainer(*c) ? makeRoom(*c, room) : 0;
        need[c] = std::max({0, TextWidthNeeded(*c) - given[c], inside});
    }
    if (room == TextRoom::InPlace) {
        for (QWidget* c : controls)
            if (need[c] > 0)
                c->resize(given[c] + need[c], c->height());
        return 0;
    }
    // A column grows as its widest member needs.
    std::map<QWidget*, int> widened = need;
    for (QWidget* c : controls)
        for (QWidget* other : controls)
            if (other != c && sameColumn(*c, *other, given[c], given[other]))
                widened[c] = std::max(widened[c], need[other]);
    const int rightBefore = rightmostEdge(controls);
    std::map<QWidget*, QRect> before;
    for (QWidget* c : controls)
        before[c] = QRect(c->x(), c->y(), given[c], c->height());
    // From left to right, each control moves by what the controls before it on its row
    // moved and grew; one that grows also clears an overlap the design had.
    std::vector<QWidget*> leftToRight = controls;
    std::stable_sort(leftToRight.begin(), leftToRight.end(),
                     [&](QWidget* a, QWidget* b) { return before[a].x() < before[b].x(); });
    std::map<QWidget*, int> shift;
    for (QWidget* c : leftToRight) {
        for (QWidget* left : leftToRight) {
            if (left == c || before[left].x() >= before[c].x() || !sameRow(before[left], before[c]))
                continue;
            const int overlap = widened[left] > 0 ? std::max(0, before[left].right() + 1 - before[c].x()) : 0;
            shift[c] = std::max(shift[c], shift[left] + widened[left] + overlap);
        }
        if (shift[c] > 0 || widened[c] > 0 || given[c] != c->width())
            c->setGeometry(before[c].x() + shift[c], c->y(), given[c] + widened[c], c->height());
    }
    return std::max(0, rightmostEdge(controls) - rightBefore);
}

} // namespace

TextRoom RoomForTexts()
{
    return Application::language() == UiLanguage::Chinese ? TextRoom::InPlace : TextRoom::MoveNeighbours;
}

int TextWidthNeeded(const QWidget& control)
{
    if (auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title().isEmpty() ? 0 : groupTitleWidth(*group);
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().isEmpty() ? 0 : label->sizeHint().width();
    // A list's size hint holds its longest item.
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)
        || qobject_cast<const QComboBox*>(&control))
        return control.sizeHint().width();
    if (auto* button = qobject_cast<const QPushButton*>(&control))
        return button->fontMetrics().horizontalAdvance(button->text()) + 2 * kButtonPadding;
    return 0;
}

int MakeRoomForTexts(QWidget& window, TextRoom room)
{
    return makeRoom(window, room);
}

} // namespace vistrel
