#pragma once

#include "settings/PhotoSettings.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace vistrel {

// The settings dialog's page for photos: captions, the fill around fitted pictures,
// portrait pairs, the order and the folder's subfolders, several monitors, and the idle
// start of Wayland sessions. It only edits values: the settings dialog gives them to it
// and takes them back when it is accepted; cancel leaves them as they were given.
class PhotosDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhotosDialog(QWidget* parent = nullptr);

    void setValues(const PhotoSettings& photos, bool idleStart);
    // The fields still ticked keep the order they were given in; newly ticked ones follow.
    PhotoSettings photoSettings() const;
    bool idleStart() const;

    QGroupBox* CaptionGroup;
    std::map<CaptionField, QCheckBox*> CaptionFieldBoxes;
    QComboBox* CaptionCorner;
    QGroupBox* FillGroup;
    QComboBox* FillChoice;
    QSpinBox* MaxCrop;
    QCheckBox* PairPortraits;
    QGroupBox* OrderGroup;
    QComboBox* OrderChoice;
    QCheckBox* Subfolders;
    QCheckBox* SamePicture;
    QGroupBox* SessionGroup;
    QCheckBox* IdleStart;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    void createCaptionGroup();
    void createFillGroup();
    void createOrderGroup();
    void createSessionGroup();
    void fillChanged();

    std::vector<CaptionField> givenFields_;
};

} // namespace vistrel
