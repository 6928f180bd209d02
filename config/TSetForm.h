#pragma once

#include "config/ConfigEnvironment.h"
#include "config/ViewerController.h"
#include "config/ViewerView.h"
#include "config/WallpaperChoice.h"
#include "platform/raster/Picture.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace vistrel {

class TSetupForm;

// The viewer window of configuration mode: draws what its ViewerController shows (the
// archive's pictures at their own size, or its about text in their place) and passes
// its buttons on as requests: paging, the wallpaper, writing all pictures out, the
// settings dialog and the exit.
class TSetForm : public QWidget, private ViewerView {
    Q_OBJECT
public:
    explicit TSetForm(ConfigEnvironment environment, QWidget* parent = nullptr);
    ~TSetForm() override;

    // The dialog that Button1 opens; the entry creates it after this window.
    void setSetupForm(TSetupForm* setupForm) { setupForm_ = setupForm; }

    // The picture in Image1 (empty when none could be loaded).
    const Picture& shownPicture() const { return controller_.shownPicture(); }
    WallpaperChoice wallpaperChoice() const;

signals:
    void settingsRequested();
    void wallpaperRequested();
    void extractRequested();
    void previousRequested();
    void nextRequested();
    void aboutRequested();
    void exitRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createButtonColumn();
    void createDesktopOptions();
    void forwardClicks();
    void connectRequests();
    void placeOnDesktop();
    // The picture area, the about text and the column of buttons in a client area of `client`.
    void placeAreas(QSize client);

    void showTitle(const std::string& title) override;
    void setAboutText(const std::string& text) override;
    void lockExtraction() override;
    void showPictureArea() override;
    void showPicture(const Picture& picture) override;
    void showAbout() override;

    // The controls keep their designer names, which are also their object names.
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

    ConfigEnvironment environment_;
    ViewerController controller_;
    TSetupForm* setupForm_ = nullptr;
    int panelWidth_; // the designed 118, or more for longer texts
};

} // namespace vistrel
