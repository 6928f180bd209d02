#pragma once

#include "config/ConfigEnvironment.h"
#include "config/WallpaperChoice.h"
#include "platform/raster/Picture.h"

#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace vistrel {

class TArchiveReader;
class TSetupForm;

// The viewer window of configuration mode: pages through the archive's pictures at
// their own size, shows the archive's about text in their place, sets the shown picture
// as the desktop wallpaper, writes all pictures out and opens the settings dialog. The
// controls keep their designer names.
class TSetForm : public QWidget {
    Q_OBJECT
public:
    explicit TSetForm(ConfigEnvironment environment, QWidget* parent = nullptr);
    ~TSetForm() override;

    // The dialog that Button1 opens; the entry creates it after this window.
    void setSetupForm(TSetupForm* setupForm) { setupForm_ = setupForm; }

    // The picture in Image1 (empty when none could be loaded).
    const Picture& shownPicture() const { return shown_; }
    WallpaperChoice wallpaperChoice() const;

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QPushButton* Button1;       // settings
    QPushButton* Button2;       // set as desktop background
    QPushButton* Button7;       // write the pictures out
    QPushButton* Button3;       // previous
    QPushButton* Button4;       // next
    QPushButton* Button5;       // about
    QPushButton* Button6;       // exit
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // centre
    QRadioButton* RadioButton2; // tile
    QRadioButton* RadioButton3; // stretch
    QRadioButton* RadioButton4; // given position
    QLineEdit* Edit1;           // X
    QLineEdit* Edit2;           // Y

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createButtonColumn();
    void createDesktopOptions();
    void connectHandlers();
    void placeOnDesktop();

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    void ShowNextPicture();
    void ShowPreviousPicture();
    void ShowAbout();
    void SetWallpaper();
    void ExtractPictures();

    // The open archive; raises an error when FormCreate could not open it.
    TArchiveReader& archive();
    void showPictureArea();
    void showPicture(Picture picture);
    // Runs `operation`; an error it raises ends it and is reported with `text`, the
    // error's own text as the detail.
    void reportFailure(const std::string& text, const std::function<void()>& operation);

    ConfigEnvironment environment_;
    std::unique_ptr<TArchiveReader> reader_;
    Picture shown_;
    TSetupForm* setupForm_ = nullptr;
};

} // namespace vistrel
