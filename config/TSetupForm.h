#pragma once

#include "settings/DialogSettings.h"
#include "config/ConfigEnvironment.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vistrel {

class ColorSwatch;

// The settings dialog. It reads the twelve keys it edits once, when it is created, and
// keeps its controls' values from one opening to the next; OK writes the keys back,
// cancel only closes it. The controls keep their designer names.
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
    QGroupBox* GroupBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox3;
    QLineEdit* Edit2;           // background picture file
    QPushButton* Button3;       // "..."
    ColorSwatch* Panel1;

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

    ConfigEnvironment environment_;
    std::string settingsPath_;
};

} // namespace vistrel
