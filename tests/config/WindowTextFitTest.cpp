// Both windows in both languages: under Chinese the designed geometry, under English
// every text fitting its control and no control over another.
#include "config/PhotosDialog.h"
#include "config/TSetForm.h"
#include "config/TSetupForm.h"
#include "platform/ui/Application.h"
#include "tests/config/RecordingEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vistrel {
namespace {

using Geometry = std::map<std::string, QRect>;

// The windows as they were before any text was translated, in the Chinese font.
const Geometry kViewerGeometry = {
    {"ScrollBox1", {0, 0, 365, 366}},    {"Memo1", {0, 0, 365, 366}},
    {"Panel1", {365, 0, 118, 366}},      {"Button1", {6, 8, 105, 25}},
    {"Button2", {6, 40, 105, 25}},       {"Button7", {8, 72, 105, 25}},
    {"Button3", {9, 104, 105, 25}},      {"Button4", {9, 136, 105, 25}},
    {"Button5", {9, 168, 105, 25}},      {"Button6", {9, 200, 105, 25}},
    {"GroupBox1", {9, 232, 105, 129}},   {"RadioButton1", {8, 16, 49, 20}},
    {"RadioButton2", {8, 35, 49, 20}},   {"RadioButton3", {8, 53, 65, 20}},
    {"RadioButton4", {8, 72, 73, 20}},   {"Edit1", {8, 96, 41, 20}},
    {"Edit2", {56, 96, 41, 20}},
};
// The check boxes are wider than designed (96, 89 and 71) in this style, and the
// sliders give up 6 pixels for "180秒".
const Geometry kDialogGeometry = {
    {"Button1", {109, 326, 57, 25}},     {"Button2", {173, 326, 57, 25}},
    {"GroupBox1", {8, 0, 321, 121}},     {"ClearOldImage", {10, 20, 97, 17}},
    {"CheckBox5", {113, 20, 97, 17}},    {"CheckBox1", {210, 20, 73, 17}},
    {"Label7", {10, 53, 48, 15}},        {"ScrollBar1", {64, 48, 219, 17}},
    {"Label10", {287, 53, 14, 15}},      {"Label8", {10, 77, 48, 15}},
    {"ScrollBar2", {64, 72, 219, 17}},   {"Label11", {287, 77, 7, 15}},
    {"Label4", {10, 101, 48, 15}},       {"ScrollBar3", {64, 96, 219, 17}},
    {"Label9", {287, 101, 19, 15}},      {"GroupBox2", {8, 128, 321, 73}},
    {"CheckBox2", {10, 16, 97, 17}},     {"Label6", {10, 45, 72, 15}},
    {"Edit3", {91, 40, 198, 20}},        {"GroupBox3", {8, 208, 321, 105}},
    {"CheckBox4", {10, 24, 97, 17}},     {"CheckBox3", {106, 24, 97, 17}},
    {"Label2", {10, 53, 72, 15}},        {"Edit2", {91, 53, 193, 20}},
    {"Button3", {288, 56, 25, 17}},      {"Label3", {10, 85, 72, 15}},
    {"Panel1", {96, 82, 105, 15}},
};
// What the settings dialog adds to its design.
const Geometry kDialogAdditions = {{"PhotosButton", {232, 12, 57, 23}}};
// The photos page, as designed for the Chinese font.
const Geometry kPhotosGeometry = {
    {"CaptionGroup", {8, 0, 321, 73}},      {"DateBox", {10, 20, 74, 17}},
    {"PlaceBox", {88, 20, 50, 17}},         {"DescriptionBox", {142, 20, 50, 17}},
    {"NameBox", {196, 20, 62, 17}},         {"TitleBox", {262, 20, 50, 17}},
    {"CornerLabel", {10, 48, 0, 15}},       {"CaptionCorner", {104, 44, 128, 20}},
    {"FillGroup", {8, 80, 321, 97}},        {"FillLabel", {10, 24, 0, 15}},
    {"FillChoice", {104, 20, 128, 20}},      {"MaxCropLabel", {10, 48, 0, 15}},
    {"MaxCrop", {104, 44, 60, 20}},          {"PairPortraits", {10, 72, 200, 17}},
    {"OrderGroup", {8, 184, 321, 97}},      {"OrderLabel", {10, 24, 0, 15}},
    {"OrderChoice", {104, 20, 128, 20}},     {"Subfolders", {10, 48, 200, 17}},
    {"SamePicture", {10, 72, 200, 17}},     {"SessionGroup", {8, 288, 321, 49}},
    {"IdleStart", {10, 22, 260, 17}},       {"OkButton", {109, 346, 57, 25}},
    {"CancelButton", {173, 346, 57, 25}},
};

Geometry joined(Geometry a, const Geometry& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The window's controls by their designer names (Qt's own inner widgets have none of ours).
std::map<std::string, QWidget*> controlsOf(const QWidget& window, const Geometry& names)
{
    std::map<std::string, QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (names.count(w->objectName().toStdString()))
            controls[w->objectName().toStdString()] = w;
    return controls;
}

QString textOf(const QWidget& w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(&w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(&w))
        return g->title();
    if (auto* l = qobject_cast<const QLabel*>(&w))
        return l->text();
    return {};
}

// The room the style gives the text inside the control.
int textRoom(const QWidget& w)
{
    const QStyle* style = w.style();
    if (auto* c = qobject_cast<const QCheckBox*>(&w)) {
        QStyleOptionButton o;
        o.initFrom(c);
        return style->subElementRect(QStyle::SE_CheckBoxContents, &o, c).width();
    }
    if (auto* r = qobject_cast<const QRadioButton*>(&w)) {
        QStyleOptionButton o;
        o.initFrom(r);
        return style->subElementRect(QStyle::SE_RadioButtonContents, &o, r).width();
    }
    if (auto* g = qobject_cast<const QGroupBox*>(&w)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        return std::min(label.width(), g->width() - label.left());
    }
    if (qobject_cast<const QPushButton*>(&w))
        return w.width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w);
    return w.contentsRect().width();
}

// A list's items in the room its box gives them.
void expectItemsFit(const QComboBox& box)
{
    QStyleOptionComboBox o;
    o.initFrom(&box);
    const int room = box.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, &box).width();
    for (int i = 0; i < box.count(); ++i)
        EXPECT_LE(box.fontMetrics().horizontalAdvance(box.itemText(i)), room) << box.itemText(i).toStdString();
}

bool hasCjk(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// Every text fits its control; no control covers another of the same parent or reaches
// out of it.
void expectTextsFit(const QWidget& window, const Geometry& names)
{
    const std::map<std::string, QWidget*> controls = controlsOf(window, names);
    ASSERT_EQ(controls.size(), names.size());
    for (const auto& [name, w] : controls) {
        SCOPED_TRACE(name);
        const QString text = textOf(*w);
        if (auto* box = qobject_cast<const QComboBox*>(w))
            expectItemsFit(*box);
        if (!text.isEmpty())
            EXPECT_LE(w->fontMetrics().horizontalAdvance(text), textRoom(*w)) << text.toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), w->parentWidget()->size()).contains(w->geometry()))
            << "outside its parent: " << text.toStdString();
        for (const auto& [otherName, other] : controls) {
            if (other == w || other->parentWidget() != w->parentWidget() || name > otherName)
                continue;
            // Where the design has two controls overlap, they may still.
            if (names.at(name).intersects(names.at(otherName)))
                continue;
            EXPECT_FALSE(w->geometry().intersects(other->geometry())) << name << " covers " << otherName;
        }
    }
}

// What grew, grew to the right only: tops and heights are as designed, nothing narrower.
// What the window says reads in English.
void expectEnglish(const QWidget& window, const Geometry& names)
{
    EXPECT_FALSE(hasCjk(window.windowTitle())) << window.windowTitle().toStdString();
    for (const auto& [name, w] : controlsOf(window, names)) {
        EXPECT_FALSE(hasCjk(textOf(*w))) << name << " " << textOf(*w).toStdString();
        if (auto* box = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                EXPECT_FALSE(hasCjk(box->itemText(i))) << name << " " << box->itemText(i).toStdString();
    }
}

void expectEnglishFits(const QWidget& window, const Geometry& names)
{
    expectEnglish(window, names);
    expectTextsFit(window, names);
}

void expectOnlyWidened(const QWidget& window, const Geometry& designed)
{
    for (const auto& [name, w] : controlsOf(window, designed)) {
        const QRect was = designed.at(name);
        EXPECT_EQ(w->y(), was.y()) << name;
        EXPECT_EQ(w->height(), was.height()) << name;
        EXPECT_GE(w->x(), was.x()) << name;
        EXPECT_GE(w->width(), was.width() - (qobject_cast<QLabel*>(w) ? was.width() : 0)) << name;
    }
}

void expectGeometry(const QWidget& window, const Geometry& designed)
{
    const std::map<std::string, QWidget*> controls = controlsOf(window, designed);
    ASSERT_EQ(controls.size(), designed.size());
    for (const auto& [name, w] : controls)
        EXPECT_EQ(w->geometry(), designed.at(name)) << name << " \"" << textOf(*w).toStdString() << "\"";
}

class WindowTextFitTest : public testing::Test {
protected:
    void TearDown() override { Application::useLanguage(UiLanguage::Chinese); }

    test::RecordingEnvironment env;
};

TEST_F(WindowTextFitTest, ChineseWindowsKeepTheirDesignedGeometry)
{
    TSetForm viewer(env.environment);
    viewer.show();
    EXPECT_EQ(viewer.size(), QSize(483, 366));
    expectGeometry(viewer, kViewerGeometry);

    TSetupForm dialog(env.environment);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(338, 359));
    expectGeometry(dialog, kDialogGeometry);
    // What the dialog adds to the design fits in beside it.
    expectTextsFit(dialog, joined(kDialogGeometry, kDialogAdditions));

    dialog.PhotosButton->click();
    expectTextsFit(*dialog.Photos, kPhotosGeometry);
}

TEST_F(WindowTextFitTest, EnglishTextsFitAndTheWindowsGrowByWhatTheyNeed)
{
    Application::useLanguage(UiLanguage::English);
    TSetForm viewer(env.environment);
    viewer.show();
    expectEnglishFits(viewer, kViewerGeometry);
    expectOnlyWidened(viewer, kViewerGeometry);
    // The column of buttons grew and the window with it, by the same amount; the
    // picture area kept its width.
    const QWidget* panel = viewer.findChild<QWidget*>("Panel1");
    EXPECT_EQ(viewer.width() - 483, panel->width() - 118);
    EXPECT_EQ(viewer.findChild<QWidget*>("ScrollBox1")->width(), 365);
    EXPECT_EQ(viewer.height(), 366);

    TSetupForm dialog(env.environment);
    dialog.show();
    expectEnglishFits(dialog, joined(kDialogGeometry, kDialogAdditions));
    expectOnlyWidened(dialog, joined(kDialogGeometry, kDialogAdditions));
    EXPECT_EQ(dialog.height(), 359);
    // The groups share the dialog's width as designed: 8 pixels either side.
    for (const char* group : {"GroupBox1", "GroupBox2", "GroupBox3"})
        EXPECT_EQ(dialog.findChild<QWidget*>(group)->geometry().right() + 1 + 9, dialog.width()) << group;
    // The longest value still fits beside its slider.
    dialog.ScrollBar3->setValue(180);
    EXPECT_EQ(dialog.Label9->text(), "180 s");
    EXPECT_LE(dialog.Label9->geometry().right(), dialog.GroupBox1->width());
    expectEnglishFits(dialog, kDialogGeometry);

    dialog.PhotosButton->click();
    expectEnglishFits(*dialog.Photos, kPhotosGeometry);
    expectOnlyWidened(*dialog.Photos, kPhotosGeometry);
}

} // namespace
} // namespace vistrel
