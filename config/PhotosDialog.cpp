/*
 * Builds a dialog of four groups of controls and carries photo settings into them and back out.
 * Each item of a combo box holds its value's name in the settings file as data, so values are
 * found by that name and neither by row nor by translated caption. setValues() also remembers the
 * order of the caption fields, which check boxes cannot show, and photoSettings() rebuilds the
 * list from both. The largest crop is enabled and disabled as the fill choice changes.
 */
#include "config/PhotosDialog.h"

#include "config/DesignedControls.h"
#include "settings/SettingRanges.h"
#include "platform/ui/FormLook.h"
#include "platform/ui/TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace vistrel {

namespace {

// The designed width; the constructor adds what longer texts need.
constexpr int kClientWidth = 338;
constexpr int kClientHeight = 379;
// Where the choices start, right of their labels.
constexpr int kChoiceLeft = 104;
constexpr int kChoiceWidth = 128;

QString caption(CaptionField field)
{
    switch (field) {
    case CaptionField::Date: return PhotosDialog::tr("Date taken");
    case CaptionField::Place: return PhotosDialog::tr("Place");
    case CaptionField::Description: return PhotosDialog::tr("Description");
    case CaptionField::Name: return PhotosDialog::tr("File name");
    case CaptionField::Title: return PhotosDialog::tr("Title", "the title of a bundle of pictures");
    }
    // Reached by a value without a case above, whose check box would then have an empty caption.
    return {};
}

QString caption(CaptionPosition position)
{
    switch (position) {
    case CaptionPosition::BottomLeft: return PhotosDialog::tr("Bottom left");
    case CaptionPosition::BottomRight: return PhotosDialog::tr("Bottom right");
    case CaptionPosition::TopLeft: return PhotosDialog::tr("Top left");
    case CaptionPosition::TopRight: return PhotosDialog::tr("Top right");
    }
    return {};
}

QString caption(FillMode mode)
{
    switch (mode) {
    case FillMode::Letterbox: return PhotosDialog::tr("Letterbox");
    case FillMode::Crop: return PhotosDialog::tr("Crop to fill");
    case FillMode::Blur: return PhotosDialog::tr("Blurred copy behind");
    case FillMode::Auto: return PhotosDialog::tr("Crop or blur");
    }
    return {};
}

QString caption(PictureOrder order)
{
    switch (order) {
    case PictureOrder::Random: return PhotosDialog::tr("Random");
    case PictureOrder::Shuffle: return PhotosDialog::tr("Shuffled, each once");
    case PictureOrder::Name: return PhotosDialog::tr("By file name");
    case PictureOrder::Date: return PhotosDialog::tr("By date taken");
    case PictureOrder::OnThisDay: return PhotosDialog::tr("On this day first");
    }
    return {};
}

QString settingName(std::string_view name)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A list of a setting's values, each item holding the value's name in the settings file.
template <typename Enum>
QComboBox* choice(const char* name, QWidget* parent, QRect place, const std::vector<Enum>& values)
{
    // The overload of caption() follows from Enum, so a new kind of choice needs its own caption()
    // and nameOf(). The second argument of addItem() is the item's data, which choose() searches
    // and chosen() reads.
    auto* box = Named(new QComboBox(parent), name);
    box->setGeometry(place);
    for (const Enum value : values)
        box->addItem(caption(value), settingName(nameOf(value)));
    return box;
}

template <typename Enum>
void choose(QComboBox* box, Enum value)
{
    // findData() gives -1 for a name that no item holds, which leaves the box without a current
    // item. The list given to choice() therefore has to contain the values that are set here.
    box->setCurrentIndex(box->findData(settingName(nameOf(value))));
}

template <typename Enum, typename Parse>
Enum chosen(const QComboBox* box, Parse parse)
{
    // Needs a current item whose name `parse` accepts. `parse` must be the counterpart of the
    // nameOf() that choice() stored the names with, so a new value has to be known to both.
    return *parse(box->currentData().toString().toStdString());
}

} // namespace

PhotosDialog::PhotosDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Photos"));
    ApplyFormLook(*this);
    resize(kClientWidth, kClientHeight);
    createCaptionGroup();
    createFillGroup();
    createOrderGroup();
    createSessionGroup();
    OkButton = DesignedButton("OkButton", tr("OK"), this, {109, 346, 57, 25});
    CancelButton = DesignedButton("CancelButton", tr("Cancel"), this, {173, 346, 57, 25});
    // Has to follow the creation of the controls, since room can only be made for texts that are
    // there. Only the width grows; the height stays as designed.
    setFixedSize(kClientWidth + MakeRoomForTexts(*this, RoomForTexts()), kClientHeight);

    // Neither button touches the controls: after a cancel they still hold the edits until
    // setValues() is called again.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FillChoice, &QComboBox::currentIndexChanged, this, &PhotosDialog::fillChanged);
    // The first item became current while the box was being filled, before the connection above
    // existed, so MaxCrop's state is set once by hand.
    fillChanged();
}

void PhotosDialog::createCaptionGroup()
{
    CaptionGroup = Named(new QGroupBox(tr("Caption"), this), "CaptionGroup");
    CaptionGroup->setGeometry(8, 0, 321, 73);
    // Both arrays run in step with captionFields() through i, so a new field needs an entry in
    // each, at the same position.
    static constexpr const char* kNames[] = {"DateBox", "PlaceBox", "DescriptionBox", "NameBox", "TitleBox"};
    static constexpr int kWidths[] = {74, 50, 50, 62, 50};
    int left = 10;
    int i = 0;
    for (const CaptionField field : captionFields()) {
        CaptionFieldBoxes[field] = DesignedCheckBox(kNames[i], caption(field), CaptionGroup, {left, 20, kWidths[i], 17}, false);
        // Leaves a gap of 4 after each box: with the five widths above, the boxes start at 10, 88,
        // 142, 196 and 262, and the last ends at 312, inside the group's 321.
        left += kWidths[i] + 4;
        ++i;
    }
    DesignedLabel("CornerLabel", tr("Corner:"), CaptionGroup, {10, 48});
    CaptionCorner = choice("CaptionCorner", CaptionGroup, {kChoiceLeft, 44, kChoiceWidth, 20}, captionPositions());
}

void PhotosDialog::createFillGroup()
{
    FillGroup = Named(new QGroupBox(tr("Fitted pictures"), this), "FillGroup");
    FillGroup->setGeometry(8, 80, 321, 97);
    DesignedLabel("FillLabel", tr("Fill:"), FillGroup, {10, 24});
    FillChoice = choice("FillChoice", FillGroup, {kChoiceLeft, 20, kChoiceWidth, 20}, fillModes());
    DesignedLabel("MaxCropLabel", tr("Crop at most:"), FillGroup, {10, 48});
    MaxCrop = Named(new QSpinBox(FillGroup), "MaxCrop");
    MaxCrop->setGeometry(kChoiceLeft, 44, 60, 20);
    // A spin box clamps what setValue() gives it, so a value outside this range comes back from
    // photoSettings() as the nearer bound.
    MaxCrop->setRange(SettingRanges::MaxCrop.low, SettingRanges::MaxCrop.high);
    MaxCrop->setSuffix(QStringLiteral(" %"));
    PairPortraits = DesignedCheckBox("PairPortraits", tr("Show portrait pictures in pairs"), FillGroup,
                                     {10, 72, 200, 17}, false);
}

void PhotosDialog::createOrderGroup()
{
    OrderGroup = Named(new QGroupBox(tr("Order and monitors"), this), "OrderGroup");
    OrderGroup->setGeometry(8, 184, 321, 97);
    DesignedLabel("OrderLabel", tr("Order:"), OrderGroup, {10, 24});
    OrderChoice = choice("OrderChoice", OrderGroup, {kChoiceLeft, 20, kChoiceWidth, 20}, pictureOrders());
    Subfolders = DesignedCheckBox("Subfolders", tr("Include subfolders"), OrderGroup, {10, 48, 200, 17}, false);
    SamePicture = DesignedCheckBox("SamePicture", tr("Same picture on every monitor"), OrderGroup,
                                   {10, 72, 200, 17}, false);
}

void PhotosDialog::createSessionGroup()
{
    SessionGroup = Named(new QGroupBox(tr("Wayland session"), this), "SessionGroup");
    SessionGroup->setGeometry(8, 288, 321, 49);
    IdleStart = DesignedCheckBox("IdleStart", tr("Start the show when the session is idle"), SessionGroup,
                                 {10, 22, 260, 17}, false);
}

void PhotosDialog::setValues(const PhotoSettings& photos, bool idleStart)
{
    // Kept for photoSettings(), as the boxes tell which fields are on but not in what order they
    // were given.
    givenFields_ = photos.caption;
    for (const auto& [field, box] : CaptionFieldBoxes)
        box->setChecked(std::find(photos.caption.begin(), photos.caption.end(), field) != photos.caption.end());
    choose(CaptionCorner, photos.captionPosition);
    // A change of the current item runs fillChanged(). When the item stays the same there is no
    // signal, and MaxCrop's state already fits.
    choose(FillChoice, photos.fill);
    MaxCrop->setValue(photos.maxCrop);
    PairPortraits->setChecked(photos.pairPortraits);
    choose(OrderChoice, photos.order);
    Subfolders->setChecked(photos.dirRecursive);
    SamePicture->setChecked(photos.samePicture);
    IdleStart->setChecked(idleStart);
}

PhotoSettings PhotosDialog::photoSettings() const
{
    // Starts from the defaults and not from what setValues() was given, so a member that is not
    // set below would come back as its default.
    PhotoSettings photos;
    // Given Place and Date, with Date then unticked and Name ticked, this loop keeps Place and the
    // next one adds Name. A field unticked and ticked again returns to its old position.
    for (const CaptionField field : givenFields_)
        if (CaptionFieldBoxes.at(field)->isChecked())
            photos.caption.push_back(field);
    // New fields follow in the order of captionFields(), not in that of the ticking. The search in
    // givenFields_ keeps a field that the first loop has added from being added again.
    for (const CaptionField field : captionFields())
        if (CaptionFieldBoxes.at(field)->isChecked()
            && std::find(givenFields_.begin(), givenFields_.end(), field) == givenFields_.end())
            photos.caption.push_back(field);
    photos.captionPosition = chosen<CaptionPosition>(CaptionCorner, parseCaptionPosition);
    photos.fill = chosen<FillMode>(FillChoice, parseFillMode);
    photos.maxCrop = MaxCrop->value();
    photos.pairPortraits = PairPortraits->isChecked();
    photos.order = chosen<PictureOrder>(OrderChoice, parsePictureOrder);
    photos.dirRecursive = Subfolders->isChecked();
    photos.samePicture = SamePicture->isChecked();
    return photos;
}

bool PhotosDialog::idleStart() const
{
    return IdleStart->isChecked();
}

// The largest crop matters only when the fill chooses between crop and blur.
void PhotosDialog::fillChanged()
{
    // A disabled spin box keeps its value, so photoSettings() returns the same crop whatever the
    // fill is.
    MaxCrop->setEnabled(chosen<FillMode>(FillChoice, parseFillMode) == FillMode::Auto);
}

} // namespace vistrel
