/*
 * Builds the viewer window and ties it to its controller. A button's click is passed on as a
 * request signal of the form, and the request calls the controller, closes the window or opens the
 * settings dialog. The form's show methods then change what is on screen. The picture area and the
 * about text lie in the same place, and showing one hides the other. Sizes start from the design
 * and grow with the texts, and each resize places the areas anew.
 */
#include "config/TSetForm.h"

#include "config/TSetupForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormLook.h"
#include "platform/ui/TextFit.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace vistrel {

namespace {

// The designed outer size is 491 × 393; this is its client area once a frame of 4
// pixels and a caption of 19 are taken off.
constexpr int kClientWidth = 483;
constexpr int kClientHeight = 366;
// The designed width of the button column; panelWidth_ starts from it and takes the real width
// once the texts have been fitted.
constexpr int kPanelWidth = 118;

template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QPushButton* button(const QString& caption, QWidget* parent, QRect place)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(place);
    return b;
}

QRadioButton* radioButton(const QString& caption, QWidget* parent, QRect place)
{
    auto* r = new QRadioButton(caption, parent);
    r->setGeometry(place);
    return r;
}

QLineEdit* edit(const QString& text, QWidget* parent, QRect place)
{
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(place);
    return e;
}

// Wraps the bitmap's rows (BGR, padded to 4 bytes) and copies them into a pixmap.
QPixmap pixmapOf(const Picture& picture)
{
    if (picture.isEmpty())
        return {};
    const Bitmap24& b = picture.bitmap();
    // The image only borrows the rows, and fromImage() makes the copy that outlives them. The
    // stride is passed because a row can be longer than its pixels: 5 pixels take 15 bytes in a
    // row of 16.
    const QImage image(b.bits(), b.width(), b.height(), qsizetype(b.stride()), QImage::Format_BGR888);
    return QPixmap::fromImage(image);
}

} // namespace

// The controller is built from the member environment_, as the parameter has been moved from.
// Members are initialised in the order of their declaration, so environment_ has to be declared
// before controller_.
TSetForm::TSetForm(ConfigEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)), controller_(environment_, *this),
      panelWidth_(kPanelWidth)
{
    setWindowTitle(tr("Screen saver"));
    ApplyFormLook(*this);
    createControls();
    // This style's radio buttons are wider than the designer's: they grow rather than
    // clip their captions; longer texts than the design's widen the column of buttons
    // and the window with it.
    const int growth = MakeRoomForTexts(*this, RoomForTexts());
    // placeAreas() works from this width, so it has to be read before the first resize event
    // arrives, or the column would be set back to its designed width.
    panelWidth_ = Panel1->width();
    resize(kClientWidth + growth, kClientHeight);
    forwardClicks();
    connectRequests();
    placeOnDesktop();
    // Comes last, so that the controls and connections exist before the controller, which was
    // given this form, starts its work.
    controller_.open();
}

TSetForm::~TSetForm() = default;

void TSetForm::createControls()
{
    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // The label keeps the picture's own size, and a picture larger than the area can be scrolled.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made without a parent because setWidget() below takes ownership of it.
    Image1 = named(new QLabel, "Image1");
    ScrollBox1->setWidget(Image1);

    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setFrameShape(QFrame::NoFrame);
    // The archive's text, shown as stored: it can be selected and copied, not changed.
    Memo1->setReadOnly(true);
    QPalette memoColors = Memo1->palette();
    // Base is the role a text edit paints its background with; here it takes the colour of
    // buttons.
    memoColors.setColor(QPalette::Base, memoColors.color(QPalette::Button));
    Memo1->setPalette(memoColors);
    Memo1->hide();

    Panel1 = named(new QWidget(this), "Panel1");
    // No resize event has come yet, so the areas are placed by the designed size.
    placeAreas(QSize(kClientWidth, kClientHeight));
    createButtonColumn();
    createDesktopOptions();
}

void TSetForm::createButtonColumn()
{
    Button1 = named(button(tr("Settings…"), Panel1, {6, 8, 105, 25}), "Button1");
    Button2 = named(button(tr("Set as wallpaper"), Panel1, {6, 40, 105, 25}), "Button2");
    Button7 = named(button(tr("Save pictures…"), Panel1, {8, 72, 105, 25}), "Button7");
    Button3 = named(button(tr("Previous"), Panel1, {9, 104, 105, 25}), "Button3");
    Button4 = named(button(tr("Next"), Panel1, {9, 136, 105, 25}), "Button4");
    Button5 = named(button(tr("About…"), Panel1, {9, 168, 105, 25}), "Button5");
    Button6 = named(button(tr("Exit"), Panel1, {9, 200, 105, 25}), "Button6");
}

void TSetForm::createDesktopOptions()
{
    GroupBox1 = named(new QGroupBox(tr("Wallpaper"), Panel1), "GroupBox1");
    GroupBox1->setGeometry(9, 232, 105, 129);
    RadioButton1 = named(radioButton(tr("Centre"), GroupBox1, {8, 16, 49, 20}), "RadioButton1");
    RadioButton2 = named(radioButton(tr("Tile"), GroupBox1, {8, 35, 49, 20}), "RadioButton2");
    RadioButton3 = named(radioButton(tr("Stretch"), GroupBox1, {8, 53, 65, 20}), "RadioButton3");
    RadioButton4 = named(radioButton(tr("Position"), GroupBox1, {8, 72, 73, 20}), "RadioButton4");
    // The four buttons share a parent, which makes them exclusive: checking one unchecks the
    // others.
    RadioButton1->setChecked(true);
    Edit1 = named(edit(QStringLiteral("1"), GroupBox1, {8, 96, 41, 20}), "Edit1");
    Edit2 = named(edit(QStringLiteral("1"), GroupBox1, {56, 96, 41, 20}), "Edit2");
}

void TSetForm::forwardClicks()
{
    // These connect signal to signal: a click goes out again as a request of the form, and
    // connectRequests() hangs the work on the requests.
    connect(Button1, &QPushButton::clicked, this, &TSetForm::settingsRequested);
    connect(Button2, &QPushButton::clicked, this, &TSetForm::wallpaperRequested);
    connect(Button3, &QPushButton::clicked, this, &TSetForm::previousRequested);
    connect(Button4, &QPushButton::clicked, this, &TSetForm::nextRequested);
    connect(Button5, &QPushButton::clicked, this, &TSetForm::aboutRequested);
    connect(Button6, &QPushButton::clicked, this, &TSetForm::exitRequested);
    connect(Button7, &QPushButton::clicked, this, &TSetForm::extractRequested);
}

void TSetForm::connectRequests()
{
    connect(this, &TSetForm::settingsRequested, this, [this] {
        // Without a setup form the request does nothing; with one, exec() returns when the dialog
        // has closed.
        if (setupForm_)
            setupForm_->exec();
    });
    // The choice is read when the request comes, so it holds what the controls show at that
    // moment.
    connect(this, &TSetForm::wallpaperRequested, this, [this] { controller_.setWallpaper(wallpaperChoice()); });
    connect(this, &TSetForm::previousRequested, this, [this] { controller_.showPrevious(); });
    connect(this, &TSetForm::nextRequested, this, [this] { controller_.showNext(); });
    connect(this, &TSetForm::aboutRequested, this, [this] { controller_.showAbout(); });
    connect(this, &TSetForm::exitRequested, this, &QWidget::close);
    connect(this, &TSetForm::extractRequested, this, [this] { controller_.extractPictures(); });
}

void TSetForm::placeOnDesktop()
{
    // Uses the window's size and so has to follow resize(). On an available area of 1920 × 1040 at
    // the origin, the centre is (959, 519), and a window of 483 × 366 goes to (718, 336). Without
    // a screen the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// The column keeps its width and the picture area takes the rest: a client 483 wide with a column
// of 118 leaves 365. In a client narrower than the column the area shrinks to 0 and the column
// starts at the left edge.
void TSetForm::placeAreas(QSize client)
{
    // The picture area and the about text share the client area left of the buttons.
    const int areaWidth = std::max(0, client.width() - panelWidth_);
    const QRect area(0, 0, areaWidth, client.height());
    ScrollBox1->setGeometry(area);
    Memo1->setGeometry(area);
    Panel1->setGeometry(areaWidth, 0, panelWidth_, client.height());
}

void TSetForm::resizeEvent(QResizeEvent* event)
{
    // No layout manages the areas, so they would keep their old places without this.
    placeAreas(event->size());
    QWidget::resizeEvent(event);
}

WallpaperChoice TSetForm::wallpaperChoice() const
{
    WallpaperChoice choice;
    // RadioButton1 has no branch: the placement then stays what a new WallpaperChoice starts with.
    if (RadioButton2->isChecked())
        choice.placement = WallpaperPlacement::Tiled;
    else if (RadioButton3->isChecked())
        choice.placement = WallpaperPlacement::Stretched;
    else if (RadioButton4->isChecked())
        choice.placement = WallpaperPlacement::AtPosition;
    // Handed over as typed, whatever the placement, so either text can be empty or no number.
    choice.originX = Edit1->text().toStdString();
    choice.originY = Edit2->text().toStdString();
    return choice;
}

void TSetForm::showTitle(const std::string& title)
{
    Application::setTitle(title);
    setWindowTitle(QString::fromStdString(title));
}

void TSetForm::setAboutText(const std::string& text)
{
    Memo1->setPlainText(QString::fromStdString(text));
}

void TSetForm::lockExtraction()
{
    Button7->setEnabled(false);
}

void TSetForm::showPictureArea()
{
    // isHidden() tells whether the area itself was hidden. isVisible() would also be false as long
    // as the window has not been shown.
    if (ScrollBox1->isHidden()) {
        ScrollBox1->show();
        Memo1->hide();
    }
}

void TSetForm::showPicture(const Picture& picture)
{
    Image1->setPixmap(pixmapOf(picture));
    // The scroll area does not resize its widget, so the label would otherwise keep the size of
    // the picture before.
    Image1->adjustSize();
}

void TSetForm::showAbout()
{
    ScrollBox1->hide();
    Memo1->show();
}

} // namespace vistrel
