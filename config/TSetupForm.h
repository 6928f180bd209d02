#pragma once

#include "settings/DialogSettings.h"
#include "config/ConfigEnvironment.h"
#include "settings/PhotoSettings.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vistrel {

class ColorSwatch;
class PhotosDialog;

// The settings dialog. It reads the twelve keys it edits once, when it is created, and
// keeps its controls' values from one opening to the next; OK writes the keys back,
// cancel only closes it. The controls keep their designer names. "Photos…" opens a page
// of the photo settings and the idle start, which OK writes too, where they were changed.
class TSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetupForm(ConfigEnvironment environment, QWidget* parent = nullptr);

    // The picture interval's value label for `count` seconds.
    static QString seconds(int count);

    // What the controls hold now, as the keys would be written.
    DialogSettings currentSettings() const;

    QPushButton* Button1;       // OK
    QPushButton* Button2;       // cancel
    QGroupBox* GroupBox1;
    QCheckBox* ClearOldImage;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox1;
    QScrollBar* ScrollBar1;     // effect delay
    QLabel* Label10;
    QScrollBar* ScrollBar2;     // effect step
    QLabel* Label11;
    QScrollBar* ScrollBar3;     // picture interval, seconds
    QLabel* Label9;
    QGroupBox* GroupBox2;
    QCheckBox* CheckBox2;
    QLineEdit* Edit3;           // picture folder
    QPushButton* PhotosButton;  // opens Photos
    QGroupBox* GroupBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox3;
    QLineEdit* Edit2;           // background picture file
    QPushButton* Button3;       // "..."
    ColorSwatch* Panel1;
    PhotosDialog* Photos;

private:
    void createControls();
    void createOptionsGroup();
    void createPicturesGroup();
    void createBackgroundGroup();
    void connectHandlers();

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Panel1Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void CheckBox4Click();
    void PhotosButtonClick();
    void PhotosAccepted();

    ConfigEnvironment environment_;
    std::string settingsPath_;
    // The photos page's values as read (or last written) and as the user left them; only
    // what differs is written, so the keys of users who never open it stay as they are.
    PhotoSettings photosWritten_, photos_;
    bool idleStartWritten_ = false, idleStart_ = false;
};

} // namespace vistrel
