#include "config/TSetForm.h"

#include "archive/ArchiveReader.h"
#include "config/PictureExtractor.h"
#include "config/TSetupForm.h"
#include "config/WallpaperSetter.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormLook.h"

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
#include <exception>
#include <stdexcept>

namespace vistrel {

namespace {

// The designed outer size is 491 × 393; this is its client area once a frame of 4
// pixels and a caption of 19 are taken off.
constexpr int kClientWidth = 483;
constexpr int kClientHeight = 366;
constexpr int kPanelWidth = 118;

QPushButton* button(const QString& caption, QWidget* parent, QRect place)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(place);
    return b;
}

QRadioButton* radioButton(const QString& caption, QWidget* parent, QRect place)
{
    auto* r = new QRadioButton(caption, parent);
    // This style's button is wider than the designer's: grow rather than clip the caption.
    place.setWidth(std::max(place.width(), r->sizeHint().width()));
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
    const QImage image(b.bits(), b.width(), b.height(), qsizetype(b.stride()), QImage::Format_BGR888);
    return QPixmap::fromImage(image);
}

} // namespace

TSetForm::TSetForm(ConfigEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment))
{
    setWindowTitle(QStringLiteral("屏保"));
    ApplyFormLook(*this);
    resize(kClientWidth, kClientHeight);
    createControls();
    connectHandlers();
    placeOnDesktop();
    reportFailure("无法读取本程序所带的图片。", [this] { FormCreate(); });
}

TSetForm::~TSetForm() = default;

void TSetForm::createControls()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1 = new QLabel;
    ScrollBox1->setWidget(Image1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoColors = Memo1->palette();
    memoColors.setColor(QPalette::Base, memoColors.color(QPalette::Button));
    Memo1->setPalette(memoColors);
    Memo1->hide();

    Panel1 = new QWidget(this);
    createButtonColumn();
    createDesktopOptions();
}

void TSetForm::createButtonColumn()
{
    Button1 = button(QStringLiteral("设置选项..."), Panel1, {6, 8, 105, 25});
    Button2 = button(QStringLiteral("设为桌面背景"), Panel1, {6, 40, 105, 25});
    Button7 = button(QStringLiteral("释放图片..."), Panel1, {8, 72, 105, 25});
    Button3 = button(QStringLiteral("上一张"), Panel1, {9, 104, 105, 25});
    Button4 = button(QStringLiteral("下一张"), Panel1, {9, 136, 105, 25});
    Button5 = button(QStringLiteral("关于..."), Panel1, {9, 168, 105, 25});
    Button6 = button(QStringLiteral("退出"), Panel1, {9, 200, 105, 25});
}

void TSetForm::createDesktopOptions()
{
    GroupBox1 = new QGroupBox(QStringLiteral("桌面选项"), Panel1);
    GroupBox1->setGeometry(9, 232, 105, 129);
    RadioButton1 = radioButton(QStringLiteral("居中"), GroupBox1, {8, 16, 49, 20});
    RadioButton2 = radioButton(QStringLiteral("平铺"), GroupBox1, {8, 35, 49, 20});
    RadioButton3 = radioButton(QStringLiteral("拉伸"), GroupBox1, {8, 53, 65, 20});
    RadioButton4 = radioButton(QStringLiteral("指定位置"), GroupBox1, {8, 72, 73, 20});
    RadioButton1->setChecked(true);
    Edit1 = edit(QStringLiteral("1"), GroupBox1, {8, 96, 41, 20});
    Edit2 = edit(QStringLiteral("1"), GroupBox1, {56, 96, 41, 20});
}

void TSetForm::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, &TSetForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSetForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TSetForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TSetForm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TSetForm::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TSetForm::Button7Click);
}

void TSetForm::placeOnDesktop()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(kClientWidth / 2, kClientHeight / 2));
}

void TSetForm::resizeEvent(QResizeEvent* event)
{
    // The picture area and the about text share the client area left of the buttons.
    const int areaWidth = std::max(0, event->size().width() - kPanelWidth);
    const QRect area(0, 0, areaWidth, event->size().height());
    ScrollBox1->setGeometry(area);
    Memo1->setGeometry(area);
    Panel1->setGeometry(areaWidth, 0, kPanelWidth, event->size().height());
    QWidget::resizeEvent(event);
}

void TSetForm::FormCreate()
{
    auto reader = environment_.archiveFile.empty() ? std::make_unique<TArchiveReader>()
                                                   : std::make_unique<TArchiveReader>(environment_.archiveFile);
    reader->Open();
    reader_ = std::move(reader);
    const std::string title = reader_->Title();
    Application::setTitle(title);
    setWindowTitle(QString::fromStdString(title));
    Memo1->setPlainText(QString::fromStdString(reader_->AboutText()));
    if (reader_->ExtractLocked())
        Button7->setEnabled(false);
    showPicture(reader_->LoadNext());
}

WallpaperChoice TSetForm::wallpaperChoice() const
{
    WallpaperChoice choice;
    if (RadioButton2->isChecked())
        choice.placement = WallpaperPlacement::Tiled;
    else if (RadioButton3->isChecked())
        choice.placement = WallpaperPlacement::Stretched;
    else if (RadioButton4->isChecked())
        choice.placement = WallpaperPlacement::AtPosition;
    choice.originX = Edit1->text().toStdString();
    choice.originY = Edit2->text().toStdString();
    return choice;
}

void TSetForm::Button1Click()
{
    if (setupForm_)
        setupForm_->exec();
}

void TSetForm::Button2Click()
{
    reportFailure("无法设为桌面背景。", [this] {
        try {
            SetWallpaper();
        } catch (const std::invalid_argument& e) {
            // Only the position fields are read as numbers.
            environment_.report("指定位置要填整数，桌面背景没有改变。", e.what());
        }
    });
}

void TSetForm::Button3Click()
{
    reportFailure("无法显示这张图片。", [this] { ShowPreviousPicture(); });
}

void TSetForm::Button4Click()
{
    reportFailure("无法显示这张图片。", [this] { ShowNextPicture(); });
}

void TSetForm::Button5Click()
{
    ShowAbout();
}

void TSetForm::Button6Click()
{
    close();
}

void TSetForm::Button7Click()
{
    reportFailure("图片没有全部释放到" + environment_.extractFolder + "目录下。",
                  [this] { ExtractPictures(); });
}

void TSetForm::ShowNextPicture()
{
    showPictureArea();
    showPicture(archive().LoadNext());
}

void TSetForm::ShowPreviousPicture()
{
    showPictureArea();
    TArchiveReader& reader = archive();
    reader.StepBack();
    showPicture(reader.LoadNext());
}

void TSetForm::ShowAbout()
{
    ScrollBox1->hide();
    Memo1->show();
}

void TSetForm::SetWallpaper()
{
    if (shown_.isEmpty())
        throw std::runtime_error("no picture is shown that could become the wallpaper");
    WallpaperSetter setter(environment_.windowsFolder, environment_.registryFile,
                           environment_.applyWallpaper);
    if (!setter.set(shown_.bitmap(), wallpaperChoice()))
        environment_.report("桌面背景图片已存为" + setter.wallpaperFile() + "，但桌面没有更新。",
                            "no desktop tool (gsettings, xfconf-query or feh) took the wallpaper");
}

void TSetForm::ExtractPictures()
{
    TArchiveReader& reader = archive();
    environment_.report("释放图片到" + environment_.extractFolder + "目录下", {});
    vistrel::ExtractPictures(reader, environment_.extractFolder);
}

TArchiveReader& TSetForm::archive()
{
    if (!reader_)
        throw std::runtime_error("no picture archive is open");
    return *reader_;
}

void TSetForm::showPictureArea()
{
    if (ScrollBox1->isHidden()) {
        ScrollBox1->show();
        Memo1->hide();
    }
}

void TSetForm::showPicture(Picture picture)
{
    shown_ = std::move(picture);
    Image1->setPixmap(pixmapOf(shown_));
    Image1->adjustSize();
}

void TSetForm::reportFailure(const std::string& text, const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::exception& e) {
        environment_.report(text, e.what());
    }
}

} // namespace vistrel
