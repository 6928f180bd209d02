#include "config/TSetupForm.h"

#include "config/ColorSwatch.h"
#include "config/DesignedControls.h"
#include "config/PhotosDialog.h"
#include "platform/files/Folder.h"
#include "platform/files/IniFile.h"
#include "platform/ui/FormLook.h"
#include "platform/ui/TextFit.h"
#include "settings/IdleStart.h"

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

QScrollBar* slider(const char* name, QWidget* parent, QRect place, int minimum, int maximum)
{
    auto* s = Named(new QScrollBar(Qt::Horizontal, parent), name);
    s->setGeometry(place);
    s->setRange(minimum, maximum);
    // The designed sliders have a thumb of no page size and move by 1 on a click into
    // the trough; here one page step sets both.
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setValue(minimum);
    return s;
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
    Button1 = DesignedButton("Button1", tr("OK"), this, {109, 326, 57, 25});
    Button2 = DesignedButton("Button2", tr("Cancel"), this, {173, 326, 57, 25});
    createOptionsGroup();
    createPicturesGroup();
    createBackgroundGroup();
}

void TSetupForm::createOptionsGroup()
{
    GroupBox1 = Named(new QGroupBox(tr("Options"), this), "GroupBox1");
    GroupBox1->setGeometry(8, 0, 321, 121);
    const int valueLeft = valueLabelLeft(GroupBox1);
    const int sliderWidth = valueLeft - kValueGap - kSliderLeft;
    ClearOldImage = DesignedCheckBox("ClearOldImage", tr("Clear previous picture"), GroupBox1, {10, 20, 96, 17}, true);
    CheckBox5 = DesignedCheckBox("CheckBox5", tr("Fit pictures to the screen"), GroupBox1, {113, 20, 89, 17}, false);
    CheckBox1 = DesignedCheckBox("CheckBox1", tr("Random transitions"), GroupBox1, {210, 20, 71, 17}, false);
    DesignedLabel("Label7", tr("Transition delay"), GroupBox1, {10, 53});
    ScrollBar1 = slider("ScrollBar1", GroupBox1, {kSliderLeft, 48, sliderWidth, 17}, DialogSettings::MinDelay,
                        DialogSettings::MaxDelay);
    Label10 = DesignedLabel("Label10", QStringLiteral("40"), GroupBox1, {valueLeft, 53});
    DesignedLabel("Label8", tr("Transition step"), GroupBox1, {10, 77});
    ScrollBar2 = slider("ScrollBar2", GroupBox1, {kSliderLeft, 72, sliderWidth, 17}, DialogSettings::MinStep,
                        DialogSettings::MaxStep);
    Label11 = DesignedLabel("Label11", QStringLiteral("4"), GroupBox1, {valueLeft, 77});
    DesignedLabel("Label4", tr("Picture interval"), GroupBox1, {10, 101});
    ScrollBar3 = slider("ScrollBar3", GroupBox1, {kSliderLeft, 96, sliderWidth, 17}, DialogSettings::MinTimerSeconds,
                        DialogSettings::MaxTimerSeconds);
    Label9 = DesignedLabel("Label9", QStringLiteral("2"), GroupBox1, {valueLeft, 101});
}

void TSetupForm::createPicturesGroup()
{
    GroupBox2 = Named(new QGroupBox(tr("Pictures"), this), "GroupBox2");
    GroupBox2->setGeometry(8, 128, 321, 73);
    CheckBox2 = DesignedCheckBox("CheckBox2", tr("Use pictures from a folder"), GroupBox2, {10, 16, 97, 17}, false);
    DesignedLabel("Label6", tr("Folder:"), GroupBox2, {10, 45});
    Edit3 = DesignedEdit("Edit3", GroupBox2, {91, 40, 198, 20});
    // Beside the folder's box, ending where the folder's field ends.
    PhotosButton = DesignedButton("PhotosButton", tr("Photos…"), GroupBox2, {232, 12, 57, 23});
}

void TSetupForm::createBackgroundGroup()
{
    GroupBox3 = Named(new QGroupBox(tr("Background picture"), this), "GroupBox3");
    GroupBox3->setGeometry(8, 208, 321, 105);
    CheckBox4 = DesignedCheckBox("CheckBox4", tr("Use a background picture"), GroupBox3, {10, 24, 97, 17}, true);
    CheckBox3 = DesignedCheckBox("CheckBox3", tr("Use the desktop"), GroupBox3, {106, 24, 97, 17}, true);
    DesignedLabel("Label2", tr("Picture file:"), GroupBox3, {10, 53});
    Edit2 = DesignedEdit("Edit2", GroupBox3, {91, 53, 193, 20});
    Button3 = DesignedButton("Button3", tr("..."), GroupBox3, {288, 56, 25, 17});
    DesignedLabel("Label3", tr("Colour:"), GroupBox3, {10, 85});
    Panel1 = Named(new ColorSwatch(GroupBox3), "Panel1");
    Panel1->setGeometry(96, 82, 105, 15);
    Photos = Named(new PhotosDialog(this), "Photos");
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
    connect(PhotosButton, &QPushButton::clicked, this, &TSetupForm::PhotosButtonClick);
    connect(Photos, &QDialog::accepted, this, &TSetupForm::PhotosAccepted);
}

void TSetupForm::FormCreate()
{
    settingsPath_ = environment_.settingsFile;
    const IniDocument file = IniFile(settingsPath_).load();
    const DialogSettings s = ReadDialogSettings(file, environment_.settingsDefaults);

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
    photos_ = photosWritten_ = ReadPhotoSettings(file, environment_.showDefaults);
    idleStart_ = idleStartWritten_ = IdleStartEnabled(environment_.idleStartFile);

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
        WritePhotoSettings(file, photos_, photosWritten_);
        photosWritten_ = photos_;
    } catch (const std::exception& e) {
        // The dialog stays open, so the user can try again or cancel.
        environment_.report(tr("Cannot save the settings to %1.").arg(QString::fromStdString(settingsPath_)).toStdString(), e.what());
        return;
    }
    if (idleStart_ != idleStartWritten_) {
        const std::string& entry = environment_.idleStartFile;
        try {
            if (idleStart_)
                EnableIdleStart(environment_.programFile, entry);
            else
                DisableIdleStart(entry);
            idleStartWritten_ = idleStart_;
        } catch (const std::exception& e) {
            environment_.report(tr("Cannot change the idle start entry %1.").arg(QString::fromStdString(entry)).toStdString(), e.what());
            return;
        }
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

void TSetupForm::PhotosButtonClick()
{
    Photos->setValues(photos_, idleStart_);
    Photos->open();
}

void TSetupForm::PhotosAccepted()
{
    photos_ = Photos->photoSettings();
    idleStart_ = Photos->idleStart();
}

void TSetupForm::CheckBox4Click()
{
    const bool useBackground = CheckBox4->isChecked();
    CheckBox3->setChecked(useBackground);
    CheckBox3->setEnabled(useBackground);
}

} // namespace vistrel
