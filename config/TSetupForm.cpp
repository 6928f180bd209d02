#include "config/TSetupForm.h"

#include "config/ColorSwatch.h"
#include "platform/files/Folder.h"
#include "platform/files/IniFile.h"
#include "platform/ui/FormLook.h"
#include "platform/ui/TextFit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <exception>

namespace vistrel {

namespace {

constexpr int kClientWidth = 338;
constexpr int kClientHeight = 359;
// The sliders' designed place and the gap to their value labels.
constexpr int kSliderLeft = 64;
constexpr int kSliderWidth = 225;
constexpr int kValueGap = 4;

// The controls keep their designer names, which are also their object names.
template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent, QRect place)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setGeometry(place);
    // No button is the default: Enter in an edit must not press OK.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent, QRect place, bool checked)
{
    auto* c = named(new QCheckBox(caption, parent), name);
    c->setGeometry(place);
    c->setChecked(checked);
    return c;
}

// Labels size themselves to their text, like the designer's auto-sized labels.
QLabel* label(const char* name, const QString& caption, QWidget* parent, QPoint place)
{
    auto* l = named(new QLabel(caption, parent), name);
    l->move(place);
    l->adjustSize();
    return l;
}

QScrollBar* slider(const char* name, QWidget* parent, QRect place, int minimum, int maximum)
{
    auto* s = named(new QScrollBar(Qt::Horizontal, parent), name);
    s->setGeometry(place);
    s->setRange(minimum, maximum);
    // The designed sliders have a thumb of no page size and move by 1 on a click into
    // the trough; here one page step sets both.
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setValue(minimum);
    return s;
}

QLineEdit* edit(const char* name, QWidget* parent, QRect place)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setGeometry(place);
    return e;
}

// Where the sliders' value labels start. The longest value, 180 seconds in Chinese, must fit between
// the sliders and the group's frame, which clips it: the sliders give up what this font
// needs beyond the design.
int valueLabelLeft(QWidget* group)
{
    QLabel longest(TSetupForm::seconds(DialogSettings::MaxTimerSeconds), group); // in the group's font and style
    longest.adjustSize();
    return std::min(kSliderLeft + kSliderWidth + kValueGap, group->width() - 2 - longest.width());
}

void setNumber(QLabel* l, const QString& text)
{
    l->setText(text);
    l->adjustSize();
}

} // namespace

TSetupForm::TSetupForm(ConfigEnvironment environment, QWidget* parent)
    : QDialog(parent), environment_(std::move(environment))
{
    setWindowTitle(tr("Settings"));
    ApplyFormLook(*this);
    resize(kClientWidth, kClientHeight);
    createControls();
    // This style's check boxes are wider than the designer's: they grow rather than clip
    // their captions; longer texts than the design's move what is beside them.
    setFixedSize(kClientWidth + MakeRoomForTexts(*this, RoomForTexts()), kClientHeight);
    // Centred on the desktop, not over the viewer.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    connectHandlers();
    FormCreate();
}

void TSetupForm::createControls()
{
    Button1 = button("Button1", tr("OK"), this, {109, 326, 57, 25});
    Button2 = button("Button2", tr("Cancel"), this, {173, 326, 57, 25});
    createOptionsGroup();
    createPicturesGroup();
    createBackgroundGroup();
}

void TSetupForm::createOptionsGroup()
{
    GroupBox1 = named(new QGroupBox(tr("Options"), this), "GroupBox1");
    GroupBox1->setGeometry(8, 0, 321, 121);
    const int valueLeft = valueLabelLeft(GroupBox1);
    const int sliderWidth = valueLeft - kValueGap - kSliderLeft;
    ClearOldImage = checkBox("ClearOldImage", tr("Clear previous picture"), GroupBox1, {10, 20, 96, 17}, true);
    CheckBox5 = checkBox("CheckBox5", tr("Fit pictures to the screen"), GroupBox1, {113, 20, 89, 17}, false);
    CheckBox1 = checkBox("CheckBox1", tr("Random transitions"), GroupBox1, {210, 20, 71, 17}, false);
    label("Label7", tr("Transition delay"), GroupBox1, {10, 53});
    ScrollBar1 = slider("ScrollBar1", GroupBox1, {kSliderLeft, 48, sliderWidth, 17}, DialogSettings::MinDelay,
                        DialogSettings::MaxDelay);
    Label10 = label("Label10", QStringLiteral("40"), GroupBox1, {valueLeft, 53});
    label("Label8", tr("Transition step"), GroupBox1, {10, 77});
    ScrollBar2 = slider("ScrollBar2", GroupBox1, {kSliderLeft, 72, sliderWidth, 17}, DialogSettings::MinStep,
                        DialogSettings::MaxStep);
    Label11 = label("Label11", QStringLiteral("4"), GroupBox1, {valueLeft, 77});
    label("Label4", tr("Picture interval"), GroupBox1, {10, 101});
    ScrollBar3 = slider("ScrollBar3", GroupBox1, {kSliderLeft, 96, sliderWidth, 17}, DialogSettings::MinTimerSeconds,
                        DialogSettings::MaxTimerSeconds);
    Label9 = label("Label9", QStringLiteral("2"), GroupBox1, {valueLeft, 101});
}

void TSetupForm::createPicturesGroup()
{
    GroupBox2 = named(new QGroupBox(tr("Pictures"), this), "GroupBox2");
    GroupBox2->setGeometry(8, 128, 321, 73);
    CheckBox2 = checkBox("CheckBox2", tr("Use pictures from a folder"), GroupBox2, {10, 16, 97, 17}, false);
    label("Label6", tr("Folder:"), GroupBox2, {10, 45});
    Edit3 = edit("Edit3", GroupBox2, {91, 40, 198, 20});
}

void TSetupForm::createBackgroundGroup()
{
    GroupBox3 = named(new QGroupBox(tr("Background picture"), this), "GroupBox3");
    GroupBox3->setGeometry(8, 208, 321, 105);
    CheckBox4 = checkBox("CheckBox4", tr("Use a background picture"), GroupBox3, {10, 24, 97, 17}, true);
    CheckBox3 = checkBox("CheckBox3", tr("Use the desktop"), GroupBox3, {106, 24, 97, 17}, true);
    label("Label2", tr("Picture file:"), GroupBox3, {10, 53});
    Edit2 = edit("Edit2", GroupBox3, {91, 53, 193, 20});
    Button3 = button("Button3", tr("..."), GroupBox3, {288, 56, 25, 17});
    label("Label3", tr("Colour:"), GroupBox3, {10, 85});
    Panel1 = named(new ColorSwatch(GroupBox3), "Panel1");
    Panel1->setGeometry(96, 82, 105, 15);
}

void TSetupForm::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, &TSetupForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetupForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSetupForm::Button3Click);
    connect(Panel1, &ColorSwatch::clicked, this, &TSetupForm::Panel1Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TSetupForm::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TSetupForm::ScrollBar2Change);
    connect(ScrollBar3, &QScrollBar::valueChanged, this, &TSetupForm::ScrollBar3Change);
    // Runs on every change of state, set by a click or by the code, as the loading
    // below relies on.
    connect(CheckBox4, &QCheckBox::toggled, this, &TSetupForm::CheckBox4Click);
}

void TSetupForm::FormCreate()
{
    settingsPath_ = environment_.settingsFile;
    const DialogSettings s = ReadDialogSettings(IniFile(settingsPath_).load(), environment_.settingsDefaults);

    // In the order of the keys: with UseBkBmp false, CheckBox4Click greys CheckBox3
    // before CheckBox3 takes UseBkDesk.
    ScrollBar3->setValue(s.timerSeconds);
    ScrollBar1->setValue(s.delay);
    ScrollBar2->setValue(s.step);
    Panel1->setColor(Rgb::fromColorRef(std::uint32_t(s.bkColor)));
    CheckBox1->setChecked(s.randomStyle);
    ClearOldImage->setChecked(s.clearOldImage);
    CheckBox5->setChecked(s.autoSize);
    CheckBox4->setChecked(s.useBkBmp);
    CheckBox3->setChecked(s.useBkDesk);
    CheckBox2->setChecked(s.useDirPic);
    Edit3->setText(QString::fromStdString(s.dirPic));
    Edit2->setText(QString::fromStdString(s.bkBmp));

    // A slider already at the loaded position raised no change; the labels show it anyway.
    ScrollBar3Change();
    ScrollBar1Change();
    ScrollBar2Change();
}

DialogSettings TSetupForm::currentSettings() const
{
    DialogSettings s;
    s.timerSeconds = ScrollBar3->value();
    s.delay = ScrollBar1->value();
    s.step = ScrollBar2->value();
    s.bkColor = std::int32_t(Panel1->color().toColorRef());
    s.randomStyle = CheckBox1->isChecked();
    s.clearOldImage = ClearOldImage->isChecked();
    s.autoSize = CheckBox5->isChecked();
    s.useBkBmp = CheckBox4->isChecked();
    s.useBkDesk = CheckBox3->isChecked();
    s.useDirPic = CheckBox2->isChecked();
    s.dirPic = Edit3->text().toStdString();
    s.bkBmp = Edit2->text().toStdString();
    return s;
}

void TSetupForm::Button1Click()
{
    try {
        // An installed program's settings live in a folder of the user's that may not exist yet.
        Folder::createFor(settingsPath_);
        IniFile file(settingsPath_);
        WriteDialogSettings(file, currentSettings());
    } catch (const std::exception& e) {
        // The dialog stays open, so the user can try again or cancel.
        environment_.report(tr("Cannot save the settings to %1.").arg(QString::fromStdString(settingsPath_)).toStdString(), e.what());
        return;
    }
    accept();
}

void TSetupForm::Button2Click()
{
    reject();
}

void TSetupForm::Button3Click()
{
    if (!environment_.filePicker)
        return;
    if (std::optional<std::string> path = environment_.filePicker->pickFile(this))
        Edit2->setText(QString::fromStdString(*path));
}

void TSetupForm::Panel1Click()
{
    if (!environment_.colorChooser)
        return;
    if (std::optional<Rgb> color = environment_.colorChooser->choose(this))
        Panel1->setColor(*color);
}

void TSetupForm::ScrollBar1Change()
{
    setNumber(Label10, QString::number(ScrollBar1->value()));
}

void TSetupForm::ScrollBar2Change()
{
    setNumber(Label11, QString::number(ScrollBar2->value()));
}

void TSetupForm::ScrollBar3Change()
{
    setNumber(Label9, seconds(ScrollBar3->value()));
}

QString TSetupForm::seconds(int count)
{
    return tr("%1 s", "a number of seconds").arg(count);
}

void TSetupForm::CheckBox4Click()
{
    const bool useBackground = CheckBox4->isChecked();
    CheckBox3->setChecked(useBackground);
    CheckBox3->setEnabled(useBackground);
}

} // namespace vistrel
