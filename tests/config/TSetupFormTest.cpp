/*
 * Drives the settings dialog and its photos page and checks both the controls and the settings
 * file. A test prepares the file, opens the dialog, which loads its controls from it while being
 * made, changes controls and clicks OK, then reads the file back as raw text or through IniFile.
 * The photos page has an OK of its own that only hands its choices to the dialog; the dialog's OK
 * writes them along with the rest. A failed write shows as a recorded message and a dialog that is
 * still open.
 */
#include "config/ColorSwatch.h"
#include "config/PhotosDialog.h"
#include "config/TSetupForm.h"
#include "platform/files/IniFile.h"
#include "settings/ShowSettings.h"
#include "tests/common/TestFiles.h"
#include "tests/config/RecordingEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

class SetupDialogTest : public testing::Test {
protected:
    // Callers pass only the key lines, as the section header is put in front here. The file is
    // written anew, so nothing of an earlier case in a table remains in it.
    TSetupForm& openDialog(const std::string& settingsText)
    {
        test::WriteText(env.environment.settingsFile, "[Setup]\n" + settingsText);
        return openDialog();
    }

    TSetupForm& openDialog()
    {
        // Replaces the dialog of an earlier call, so references to that one, its controls or its
        // photos page dangle from here on.
        dialog = std::make_unique<TSetupForm>(env.environment);
        dialog->show();
        return *dialog;
    }

    std::string settingsText() const { return test::ReadText(env.environment.settingsFile); }

    // The fallback tells a missing key from one written with an empty value, which comes back as
    // an empty string.
    std::string writtenValue(std::string_view key) const
    {
        return IniFile(env.environment.settingsFile).readString("Setup", key, "<missing>");
    }

    // Opens the photos page of the open dialog.
    PhotosDialog& openPhotos()
    {
        // The click returns while the page is open, so a test can go on to work its controls
        // directly, without a queued timer.
        dialog->PhotosButton->click();
        EXPECT_TRUE(dialog->Photos->isVisible());
        return *dialog->Photos;
    }

    test::RecordingEnvironment env;
    // Declared after the environment so that it is destroyed before it.
    std::unique_ptr<TSetupForm> dialog;
};

// The value a list shows, by its name in the settings file; choosing one the same way.
std::string shown(const QComboBox* box)
{
    // Uses the data stored with the item, not its visible caption, so the tests do not depend on
    // the language of the window.
    return box->currentData().toString().toStdString();
}

void pick(QComboBox* box, const char* name)
{
    // findData returns -1 for a name the list does not have. That clears the selection, and the
    // check below fails because the shown value is then empty.
    box->setCurrentIndex(box->findData(QString::fromLatin1(name)));
    ASSERT_EQ(shown(box), name);
}

TEST_F(SetupDialogTest, ShowsTheDialogDefaultsWithoutASettingsFile)
{
    TSetupForm& d = openDialog();
    EXPECT_EQ(d.ScrollBar3->value(), 4);
    EXPECT_EQ(d.Label9->text(), "4秒");
    EXPECT_EQ(d.ScrollBar1->value(), 20);
    EXPECT_EQ(d.Label10->text(), "20");
    EXPECT_EQ(d.ScrollBar2->value(), 4);
    EXPECT_EQ(d.Label11->text(), "4");
    EXPECT_EQ(d.Panel1->color(), (Rgb{0, 0, 0}));
    EXPECT_TRUE(d.CheckBox1->isChecked());
    EXPECT_TRUE(d.ClearOldImage->isChecked());
    EXPECT_FALSE(d.CheckBox5->isChecked());
    EXPECT_TRUE(d.CheckBox4->isChecked());
    EXPECT_TRUE(d.CheckBox3->isChecked());
    EXPECT_TRUE(d.CheckBox3->isEnabled());
    EXPECT_FALSE(d.CheckBox2->isChecked());
    EXPECT_TRUE(d.Edit3->text().isEmpty());
    EXPECT_TRUE(d.Edit2->text().isEmpty());
    // Opening the dialog only shows the defaults; it does not create the file.
    EXPECT_FALSE(fs::exists(env.environment.settingsFile));
}

TEST_F(SetupDialogTest, ClampsTheSlidersAndWritesTheClampedValues)
{
    struct Case {
        std::string line;
        // Pointers to members, because the table is made before any dialog is and each case opens
        // a new one.
        QScrollBar* TSetupForm::*slider;
        QLabel* TSetupForm::*label;
        int position;
        std::string shown;
        std::string key;
        std::string written;
    };
    // TxTimer is in milliseconds and its slider in whole seconds: 2500 / 1000 gives 2, the half
    // second is dropped, and OK writes 2 * 1000 = 2000. The rows also pin the limits: 2 to 180
    // seconds for TxTimer, 0 and 200 for TxDelay, and a least value of 1 for TxStep.
    const Case cases[] = {
        {"TxTimer=1000", &TSetupForm::ScrollBar3, &TSetupForm::Label9, 2, "2秒", "TxTimer", "2000"},
        {"TxTimer=2500", &TSetupForm::ScrollBar3, &TSetupForm::Label9, 2, "2秒", "TxTimer", "2000"},
        {"TxTimer=4000", &TSetupForm::ScrollBar3, &TSetupForm::Label9, 4, "4秒", "TxTimer", "4000"},
        {"TxTimer=200000", &TSetupForm::ScrollBar3, &TSetupForm::Label9, 180, "180秒", "TxTimer", "180000"},
        {"TxTimer=-7000", &TSetupForm::ScrollBar3, &TSetupForm::Label9, 2, "2秒", "TxTimer", "2000"},
        {"TxDelay=0", &TSetupForm::ScrollBar1, &TSetupForm::Label10, 0, "0", "TxDelay", "0"},
        {"TxDelay=999", &TSetupForm::ScrollBar1, &TSetupForm::Label10, 200, "200", "TxDelay", "200"},
        {"TxStep=0", &TSetupForm::ScrollBar2, &TSetupForm::Label11, 1, "1", "TxStep", "1"},
        {"TxStep=-5", &TSetupForm::ScrollBar2, &TSetupForm::Label11, 1, "1", "TxStep", "1"},
        {"TxStep=200", &TSetupForm::ScrollBar2, &TSetupForm::Label11, 200, "200", "TxStep", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TSetupForm& d = openDialog(c.line + "\n");
        EXPECT_EQ((d.*c.slider)->value(), c.position);
        EXPECT_EQ((d.*c.label)->text().toStdString(), c.shown);

        d.Button1->click();
        EXPECT_EQ(writtenValue(c.key), c.written);
    }
}

TEST_F(SetupDialogTest, ValueLabelsFollowTheSliders)
{
    TSetupForm& d = openDialog();
    d.ScrollBar3->setValue(17);
    d.ScrollBar1->setValue(55);
    d.ScrollBar2->setValue(9);
    EXPECT_EQ(d.Label9->text(), "17秒");
    EXPECT_EQ(d.Label10->text(), "55");
    EXPECT_EQ(d.Label11->text(), "9");

    // A click into the trough, right of the thumb, moves one step.
    QTest::mouseClick(d.ScrollBar3, Qt::LeftButton, {}, QPoint(180, 8));
    // With 17 in a range up to 180 the thumb lies near the left end, so x = 180 hits the trough.
    // The page step is one, hence 17 + 1 = 18.
    EXPECT_EQ(d.ScrollBar3->value(), 18);
    EXPECT_EQ(d.Label9->text(), "18秒");
}

TEST_F(SetupDialogTest, BackgroundPictureCheckBoxGovernsTheDesktopCheckBox)
{
    TSetupForm& d = openDialog();
    QTest::mouseClick(d.CheckBox4, Qt::LeftButton);
    EXPECT_FALSE(d.CheckBox4->isChecked());
    EXPECT_FALSE(d.CheckBox3->isChecked());
    EXPECT_FALSE(d.CheckBox3->isEnabled());

    d.Button1->click();
    EXPECT_EQ(writtenValue("UseBkBmp"), "0");
    EXPECT_EQ(writtenValue("UseBkDesk"), "0"); // disabled controls are written too

    // Ticking the box again also ticks the desktop box; its state from before the first click is
    // not what brings it back, as that click cleared it.
    QTest::mouseClick(d.CheckBox4, Qt::LeftButton);
    EXPECT_TRUE(d.CheckBox3->isChecked());
    EXPECT_TRUE(d.CheckBox3->isEnabled());
}

TEST_F(SetupDialogTest, LoadingRunsTheBackgroundHandlerBeforeTheDesktopKey)
{
    struct Case {
        std::string lines;
        bool background, desktop, desktopEnabled;
    };
    // The first row shows why the order matters. UseBkBmp=0 makes the handler clear and disable
    // the desktop box, then UseBkDesk=1 ticks it while it stays disabled. Loaded the other way
    // round, the handler would clear the tick last and the stored 1 would be lost.
    const Case cases[] = {
        {"UseBkBmp=0\nUseBkDesk=1\n", false, true, false},
        {"UseBkBmp=0\nUseBkDesk=0\n", false, false, false},
        {"UseBkBmp=1\nUseBkDesk=0\n", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TSetupForm& d = openDialog(c.lines);
        EXPECT_EQ(d.CheckBox4->isChecked(), c.background);
        EXPECT_EQ(d.CheckBox3->isChecked(), c.desktop);
        EXPECT_EQ(d.CheckBox3->isEnabled(), c.desktopEnabled);
    }
}

TEST_F(SetupDialogTest, OkWritesTheTwelveKeysInOrderAndLeavesOtherKeys)
{
    TSetupForm& d = openDialog("TxStyle=33\nTxTurnStyle=0\nTxTimer=9000\n");
    d.CheckBox2->setChecked(true);
    d.Edit3->setText("/photos/树");
    d.Edit2->setText("/photos/bg.jpg");

    d.Button1->click();

    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // TxTimer was in the file and keeps its place; the other eleven keys are appended in the order
    // they are written. TxStyle and TxTurnStyle have no control in the dialog and stay as they
    // were.
    EXPECT_EQ(settingsText(), "[Setup]\n"
                              "TxStyle=33\n"
                              "TxTurnStyle=0\n"
                              "TxTimer=9000\n"
                              "TxDelay=20\n"
                              "TxStep=4\n"
                              "BkColor=0\n"
                              "TxRandomStyle=1\n"
                              "TxClearOldImage=1\n"
                              "AutoSize=0\n"
                              "UseBkBmp=1\n"
                              "UseBkDesk=1\n"
                              "UseDirPic=1\n"
                              "DirPic=/photos/树\n"
                              "BkBmp=/photos/bg.jpg\n");
}

TEST_F(SetupDialogTest, ChoosingAFolderKeepsTheWayTheFolderIsShown)
{
    // An installed program with no settings file shows its folder with subfolders,
    // shuffled; the dialog has no control for either, so the folder the user chooses
    // is shown that way too, and a hand-typed choice stays as typed.
    struct Case {
        std::string file;
        bool recursive, shuffled;
    };
    // With an empty file both answers come from the defaults. In the second case the typed
    // DirRecursive=0 wins over its default, while the shuffling still comes from there.
    for (const Case& c : {Case{"", true, true}, Case{"DirRecursive=0\n", false, true}}) {
        TSetupForm& d = openDialog(c.file);
        d.CheckBox2->setChecked(true);
        d.Edit3->setText("/photos");

        d.Button1->click();

        const ShowSettings shown = ReadShowSettings(IniFile(env.environment.settingsFile).load(), ShowDefaults(true));
        SCOPED_TRACE(c.file);
        EXPECT_EQ(shown.dirPic, "/photos");
        EXPECT_EQ(shown.dirRecursive, c.recursive);
        EXPECT_EQ(shown.dirShuffle, c.shuffled);
        // The shuffling is not stored by OK but comes from the defaults given to the reader. The
        // same file therefore shuffles when read with ShowDefaults(true) and does not when read
        // without them.
        EXPECT_EQ(settingsText().find("DirShuffle"), std::string::npos);
        // A bundle keeps its own defaults.
        EXPECT_FALSE(ReadShowSettings(IniFile(env.environment.settingsFile).load()).dirShuffle);
    }
}

TEST_F(SetupDialogTest, EmptyFolderFieldIsWrittenAsAnEmptyValue)
{
    TSetupForm& d = openDialog("DirPic=/old\n");
    d.Edit3->clear();
    d.Button1->click();
    EXPECT_EQ(writtenValue("DirPic"), "");
    // The line breaks on both sides make this a check of the whole line: the key stays, with
    // nothing after the equals sign.
    EXPECT_NE(settingsText().find("\nDirPic=\n"), std::string::npos);
}

TEST_F(SetupDialogTest, CancelWritesNothingAndTheChangesStayForTheNextOpening)
{
    const std::string original = "[Setup]\nTxDelay=30\n";
    test::WriteText(env.environment.settingsFile, original);
    TSetupForm& d = openDialog();
    d.ScrollBar1->setValue(77);
    d.CheckBox5->setChecked(true);
    d.Edit2->setText("/bg.bmp");

    d.Button2->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(settingsText(), original);

    // The same dialog object is shown again. Settings are loaded when the dialog is made and not
    // when it is shown, so 77 stays although the file still says 30.
    d.show();
    EXPECT_EQ(d.ScrollBar1->value(), 77);
    EXPECT_EQ(d.Label10->text(), "77");
    EXPECT_TRUE(d.CheckBox5->isChecked());
    EXPECT_EQ(d.Edit2->text(), "/bg.bmp");

    d.Button1->click();
    EXPECT_EQ(writtenValue("TxDelay"), "77");
    EXPECT_EQ(writtenValue("AutoSize"), "1");
    EXPECT_EQ(writtenValue("BkBmp"), "/bg.bmp");
}

TEST_F(SetupDialogTest, ChosenColourIsShownAndWrittenAsAColourReference)
{
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    // One entry for each click on the swatch below: red is confirmed, the second opening is
    // cancelled, and blue is confirmed after the dialog was shown again.
    env.colors->answers = {red, std::nullopt, blue};
    // The number holds red in its lowest byte, then green, then blue. Green is 255 * 256 = 65280,
    // red is 255 and blue is 255 * 65536 = 16711680.
    TSetupForm& d = openDialog("BkColor=65280\n"); // green in the file

    QTest::mouseClick(d.Panel1, Qt::LeftButton);
    EXPECT_EQ(d.Panel1->color(), red);
    // The swatch shows the colour alone, no caption over it.
    EXPECT_TRUE(d.Panel1->text().isEmpty()) << d.Panel1->text().toStdString();
    QTest::mouseClick(d.Panel1, Qt::LeftButton); // cancelled: no change
    EXPECT_EQ(d.Panel1->color(), red);
    d.Button1->click();
    EXPECT_EQ(writtenValue("BkColor"), "255");

    d.show();
    QTest::mouseClick(d.Panel1, Qt::LeftButton);
    d.Button1->click();
    EXPECT_EQ(writtenValue("BkColor"), "16711680");

    // The chooser starts at what it returned last, black at first, never at the panel's green.
    EXPECT_EQ(env.colors->starts, (std::vector<Rgb>{{0, 0, 0}, red, red}));
}

TEST_F(SetupDialogTest, FilePickerFillsTheBackgroundField)
{
    TSetupForm& d = openDialog("BkBmp=/old.bmp\n");
    d.Button3->click(); // cancelled
    EXPECT_EQ(d.Edit2->text(), "/old.bmp");
    env.files->answer = "/home/u/天空.jpg";
    d.Button3->click();
    EXPECT_EQ(d.Edit2->text(), "/home/u/天空.jpg");
}

TEST_F(SetupDialogTest, FailedWriteNamesTheSettingsFileAndKeepsTheDialogOpen)
{
    // A folder where the settings file should be: it cannot be replaced.
    fs::create_directories(env.environment.settingsFile);
    TSetupForm& d = openDialog();

    d.Button1->click();

    // The dialog closes only after a successful write, so the values entered are still there for
    // another try.
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], "无法保存设置到" + env.environment.settingsFile + "。");
    EXPECT_NE(env.details[0].find(env.environment.settingsFile), std::string::npos) << env.details[0];
}

TEST_F(SetupDialogTest, OkCreatesTheFolderOfTheSettingsFile)
{
    // An installed program's file lies in the user's config folder, made by the first OK.
    env.environment.settingsFile = (fs::path(env.environment.settingsFile).parent_path() / "config/vistrel/v.ini").string();
    TSetupForm& d = openDialog();

    d.Button1->click();

    EXPECT_TRUE(env.messages.empty()) << env.details.front();
    // No control was changed, so this is the default of 4 seconds, written as 4 * 1000
    // milliseconds.
    EXPECT_EQ(writtenValue("TxTimer"), "4000");
}

TEST_F(SetupDialogTest, EnterInAnEditNeitherSavesNorCloses)
{
    TSetupForm& d = openDialog();
    for (QLineEdit* edit : {d.Edit3, d.Edit2})
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Each edit gets an "x" and then one of the two Enter keys, twice over. The text "xx"
            // at the end shows that the typing arrived, so the keys were really sent to the edit
            // and still did not trigger OK.
            edit->setFocus();
            QTest::keyClicks(edit, "x");
            QTest::keyClick(edit, key);
            EXPECT_TRUE(d.isVisible()) << edit->objectName().toStdString();
            EXPECT_FALSE(fs::exists(env.environment.settingsFile));
        }
    EXPECT_EQ(d.Edit3->text(), "xx");
    EXPECT_EQ(d.Edit2->text(), "xx");
}

TEST_F(SetupDialogTest, ValueLabelsShowTheirLongestTextWithinTheGroup)
{
    TSetupForm& d = openDialog();
    const std::pair<QScrollBar*, QLabel*> pairs[] = {
        {d.ScrollBar3, d.Label9}, {d.ScrollBar1, d.Label10}, {d.ScrollBar2, d.Label11}};
    for (const auto& [slider, label] : pairs) {
        // The greatest value has the most digits, so a label that holds it holds the others too.
        slider->setValue(slider->maximum());
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        // The group box clips its children at its frame.
        EXPECT_LT(label->geometry().right(), d.GroupBox1->width() - 1);
        EXPECT_GT(label->geometry().left(), slider->geometry().right());
    }
    EXPECT_EQ(d.Label9->text(), "180秒");
}

// A settings file the user may not write is refused with the message of a folder he
// may not write into, and kept (checked as nobody: root may write anything).
TEST_F(SetupDialogTest, ReadOnlySettingsFileIsRefusedLikeAReadOnlyFolder)
{
    const std::string& file = env.environment.settingsFile;
    const std::string folder = fs::path(file).parent_path().string();
    struct Case {
        const char* name;
        unsigned folderMode;
        unsigned fileMode;
    };
    // In the first case the file could be written in place but no new file can be made beside it.
    // In the second a new file could replace the old one, so the refusal has to come from the mode
    // of the file itself.
    const Case cases[] = {{"read-only folder", 0555, 0666}, {"read-only file", 0777, 0444}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSetupForm& d = openDialog("TxDelay=7\n");
        ::chmod(file.c_str(), c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        // The click happens in a child process, so the messages it records and the closing of the
        // dialog are not seen in this one. All that is to be checked has to come back in the
        // returned string.
        const std::string result = test::RunAsNobody([&] {
            d.Button1->click();
            return (env.messages.empty() ? std::string("no message")
                                         : env.messages.back() + " | " + env.details.back())
                   + (d.isVisible() ? "" : " (closed)");
        });
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(result, "无法保存设置到" + file + "。 | cannot write the file " + file + ": Permission denied");
        EXPECT_EQ(settingsText(), "[Setup]\nTxDelay=7\n");
    }
}

// A linked settings file is written through to its target, which keeps its mode.
TEST_F(SetupDialogTest, LinkedSettingsFileIsWrittenThrough)
{
    const std::string& file = env.environment.settingsFile;
    fs::create_directory(env.dir.path() / "elsewhere");
    const std::string target = env.dir.file("elsewhere/settings.ini");
    test::WriteText(target, "[Setup]\nTxDelay=7\n; mine\n");
    ::chmod(target.c_str(), 0604);
    // The link is relative and is resolved from the folder it lies in, so it leads to the target
    // made above.
    fs::create_symlink("elsewhere/settings.ini", file);
    TSetupForm& d = openDialog();
    EXPECT_EQ(d.ScrollBar1->value(), 7);
    d.ScrollBar1->setValue(9);

    d.Button1->click();

    // Putting a new file in the place of the link would cut it off from its target. The checks
    // below show that the value reached the target, and that its comment line and its unusual mode
    // 0604 survived.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(IniFile(target).readInteger("Setup", "TxDelay", 0), 9);
    EXPECT_NE(test::ReadText(target).find("; mine\n"), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0604));
    // Nothing but the target may be in its folder: no helper file is left behind by the write.
    EXPECT_EQ(std::distance(fs::directory_iterator(env.dir.path() / "elsewhere"), {}), 1);
}

TEST_F(SetupDialogTest, ControlsSitWhereDesignedAndShowTheirWholeCaptions)
{
    TSetupForm& d = openDialog();
    EXPECT_EQ(d.size(), QSize(338, 359));
    EXPECT_EQ(d.Button1->geometry(), QRect(109, 326, 57, 25));
    EXPECT_EQ(d.Panel1->geometry(), QRect(96, 82, 105, 15));
    // The sliders give up what the value labels need beyond the design, no more.
    EXPECT_EQ(d.ScrollBar3->geometry().topLeft(), QPoint(64, 96));
    EXPECT_EQ(d.ScrollBar3->height(), 17);
    // The test that clicks into the trough at x = 180 also needs this width.
    EXPECT_GE(d.ScrollBar3->width(), 200);
    // right() is the last pixel inside the slider, so four pixels stay free before the label. A
    // slider 200 wide at x = 64 would end at pixel 263 and its label start at 268.
    EXPECT_EQ(d.ScrollBar3->geometry().right() + 5, d.Label9->x());
    for (QCheckBox* box : {d.ClearOldImage, d.CheckBox5, d.CheckBox1, d.CheckBox2, d.CheckBox4, d.CheckBox3})
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    // Grown check boxes must not run into their neighbours.
    EXPECT_LE(d.CheckBox5->geometry().right(), d.CheckBox1->geometry().left());
    EXPECT_LE(d.CheckBox4->geometry().right(), d.CheckBox3->geometry().left());
    EXPECT_LE(d.CheckBox1->geometry().right(), d.GroupBox1->width());
    for (QLabel* label : d.findChildren<QLabel*>()) {
        // The colour swatch is a label too and turns up in this search; its place was checked
        // above.
        if (label == d.Panel1)
            continue;
        // Labels inside a group box have positions relative to that box, so they are mapped to the
        // dialog before the comparison.
        const QRect inDialog(label->mapTo(&d, QPoint(0, 0)), label->size());
        EXPECT_TRUE(QRect(0, 0, 338, 359).contains(inDialog)) << label->text().toStdString();
    }
}

TEST_F(SetupDialogTest, PhotosPageShowsEachKeyAndOkWritesItsChange)
{
    using P = PhotosDialog;
    // Each row goes through one round: the file is loaded, shows checks the page, change edits it,
    // and after both OKs the key must hold the text in written.
    struct Case {
        std::string file;
        std::function<bool(P&)> shows; // what the page shows of the file
        std::function<void(P&)> change;
        std::string key, written;
    };
    // at() throws for a field without a box, which fails the test instead of adding an empty entry
    // to the map.
    const auto field = [](P& p, CaptionField f) { return p.CaptionFieldBoxes.at(f); };
    // Three rows cover how MaxCrop behaves: its box is disabled under blur and enabled under auto,
    // and 300 is out of range and shows as 15, not as the nearest limit. In the first row the
    // blank after the comma is gone once the list is written again.
    const Case cases[] = {
        {"Caption=name, date\n",
         [&](P& p) {
             return field(p, CaptionField::Name)->isChecked() && field(p, CaptionField::Date)->isChecked()
                    && !field(p, CaptionField::Place)->isChecked() && !field(p, CaptionField::Title)->isChecked();
         },
         // The user's order stays; a field ticked now comes after it.
         [&](P& p) { field(p, CaptionField::Place)->setChecked(true); }, "Caption", "name,date,place"},
        {"Caption=title\n", [&](P& p) { return field(p, CaptionField::Title)->isChecked(); },
         [&](P& p) { field(p, CaptionField::Title)->setChecked(false); }, "Caption", ""},
        {"CaptionPosition=top-right\n", [](P& p) { return shown(p.CaptionCorner) == "top-right"; },
         [](P& p) { pick(p.CaptionCorner, "bottom-left"); }, "CaptionPosition", "bottom-left"},
        {"Fill=blur\n", [](P& p) { return shown(p.FillChoice) == "blur" && !p.MaxCrop->isEnabled(); },
         [](P& p) { pick(p.FillChoice, "auto"); }, "Fill", "auto"},
        {"Fill=auto\nMaxCrop=30\n", [](P& p) { return p.MaxCrop->value() == 30 && p.MaxCrop->isEnabled(); },
         [](P& p) { p.MaxCrop->setValue(40); }, "MaxCrop", "40"},
        {"MaxCrop=300\n", [](P& p) { return p.MaxCrop->value() == 15; }, [](P& p) { p.MaxCrop->setValue(0); },
         "MaxCrop", "0"},
        {"PairPortraits=1\n", [](P& p) { return p.PairPortraits->isChecked(); },
         [](P& p) { p.PairPortraits->setChecked(false); }, "PairPortraits", "0"},
        {"Order=date\n", [](P& p) { return shown(p.OrderChoice) == "date"; },
         [](P& p) { pick(p.OrderChoice, "on-this-day"); }, "Order", "on-this-day"},
        // DirShuffle stands for the order until one is chosen, which the show then prefers.
        {"DirShuffle=1\n", [](P& p) { return shown(p.OrderChoice) == "shuffle"; },
         [](P& p) { pick(p.OrderChoice, "random"); }, "Order", "random"},
        {"SamePicture=0\n", [](P& p) { return !p.SamePicture->isChecked(); },
         [](P& p) { p.SamePicture->setChecked(true); }, "SamePicture", "1"},
        {"DirRecursive=0\nUseDirPic=0\n", [](P& p) { return !p.Subfolders->isChecked(); },
         [](P& p) { p.Subfolders->setChecked(true); }, "DirRecursive", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        openDialog(c.file);
        PhotosDialog& photos = openPhotos();
        EXPECT_TRUE(c.shows(photos));
        c.change(photos);
        photos.OkButton->click();
        EXPECT_FALSE(photos.isVisible());
        // The page's OK must not touch the file, since the user can still cancel the settings
        // dialog.
        EXPECT_EQ(settingsText(), "[Setup]\n" + c.file) << "written before the settings' OK";

        dialog->Button1->click();
        EXPECT_EQ(writtenValue(c.key), c.written);
        // Written as the show reads it back.
        const ShowSettings read = ReadShowSettings(IniFile(env.environment.settingsFile).load());
        // Compares all photo settings and not just the changed key, so a change that spoils
        // another value is noticed as well.
        EXPECT_EQ(ReadPhotoSettings(IniFile(env.environment.settingsFile).load(), ShowSettings{}),
                  dialog->Photos->photoSettings());
        // The show reads the order by its own way through ShowSettings. After the DirShuffle=1 row
        // it has to come out as random, the order chosen, and not as shuffle.
        EXPECT_EQ(read.pictureOrder(), dialog->Photos->photoSettings().order);
    }
}

TEST_F(SetupDialogTest, PhotosPageLeftAloneOrCancelledWritesNoPhotoKey)
{
    // An installed program's folder is shown with its subfolders, shuffled; a hand-typed
    // caption order and an unknown fill stay as typed.
    env.environment.showDefaults = ShowDefaults(true);
    const std::string file = "Caption=name,date\nFill=foo\n";
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "left alone");
        openDialog(file);
        PhotosDialog& photos = openPhotos();
        EXPECT_TRUE(photos.Subfolders->isChecked());
        EXPECT_EQ(shown(photos.OrderChoice), "shuffle");
        // The unknown value foo is shown as letterbox, yet it stays in the file, because the
        // page's values are written only where the user changed them.
        EXPECT_EQ(shown(photos.FillChoice), "letterbox");
        if (cancel) {
            pick(photos.FillChoice, "crop");
            pick(photos.OrderChoice, "name");
            photos.Subfolders->setChecked(false);
            photos.CaptionFieldBoxes.at(CaptionField::Place)->setChecked(true);
            photos.IdleStart->setChecked(true);
            photos.CancelButton->click();
        } else {
            photos.OkButton->click();
        }
        dialog->Button1->click();

        const std::string text = settingsText();
        // rfind with start 0 can match only at the very beginning, so this checks that the file
        // still starts with the two typed lines; the dialog's own keys may follow.
        EXPECT_EQ(text.rfind("[Setup]\n" + file, 0), 0u) << text;
        // The page showed values for these keys that came from defaults. Writing them would fix
        // the defaults in the file without the user having chosen them.
        for (const char* key : {"CaptionPosition", "MaxCrop", "PairPortraits", "Order", "SamePicture", "DirRecursive",
                                "DirShuffle"})
            EXPECT_EQ(writtenValue(key), "<missing>") << key;
        EXPECT_FALSE(fs::exists(env.environment.idleStartFile));
        // Opened again, the page shows what it was given, not what was cancelled.
        openPhotos();
        // The dialog is still the same one, so photos refers to the page that was just opened
        // again.
        EXPECT_EQ(shown(photos.FillChoice), "letterbox");
        EXPECT_TRUE(photos.Subfolders->isChecked());
        EXPECT_FALSE(photos.IdleStart->isChecked());
        photos.CancelButton->click();
        fs::remove(env.environment.settingsFile);
    }
}

TEST_F(SetupDialogTest, PhotosChosenThenSettingsCancelledAreWrittenByALaterOk)
{
    openDialog();
    PhotosDialog& photos = openPhotos();
    pick(photos.FillChoice, "blur");
    photos.OkButton->click();

    // Cancelling writes nothing, but the choice taken over from the page stays in the dialog
    // object, as the values of its other controls do, until a later OK writes it.
    dialog->Button2->click();
    EXPECT_FALSE(fs::exists(env.environment.settingsFile));

    dialog->show();
    EXPECT_EQ(shown(openPhotos().FillChoice), "blur");
    photos.CancelButton->click();
    dialog->Button1->click();
    EXPECT_EQ(writtenValue("Fill"), "blur");
}

TEST_F(SetupDialogTest, IdleStartBoxWritesAndRemovesTheAutostartEntry)
{
    const std::string& entry = env.environment.idleStartFile;
    openDialog();
    PhotosDialog& photos = openPhotos();
    EXPECT_FALSE(photos.IdleStart->isChecked());
    photos.IdleStart->setChecked(true);
    photos.OkButton->click();
    EXPECT_FALSE(fs::exists(entry)) << "written before the settings' OK";

    dialog->Button1->click();
    ASSERT_TRUE(fs::exists(entry));
    // The command is the programFile of the test environment followed by the idle option. The line
    // breaks around it make sure that nothing else stands on the line.
    EXPECT_NE(test::ReadText(entry).find("\nExec=/opt/vistrel/vistrel --idle\n"), std::string::npos)
        << test::ReadText(entry);

    // A dialog made anew finds it on; turned off, the entry goes.
    openDialog();
    // From here on the page is reached through dialog, since photos belongs to the dialog that was
    // just replaced.
    EXPECT_TRUE(openPhotos().IdleStart->isChecked());
    dialog->Photos->IdleStart->setChecked(false);
    dialog->Photos->OkButton->click();
    dialog->Button1->click();
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(SetupDialogTest, IdleStartThatCannotBeWrittenNamesTheEntryAndKeepsTheDialogOpen)
{
    // A file where the autostart folder would be.
    const std::string& entry = env.environment.idleStartFile;
    // Going up twice from the entry leads past the autostart folder to the one above, which is
    // made here. A plain file then takes the name of the autostart folder, so that folder cannot
    // be created, not even by root.
    fs::create_directories(fs::path(entry).parent_path().parent_path());
    test::WriteText(fs::path(entry).parent_path().string(), "not a folder");
    openDialog();
    openPhotos().IdleStart->setChecked(true);
    dialog->Photos->OkButton->click();

    dialog->Button1->click();

    // The entry is treated like the settings file: when it cannot be written, OK reports it once
    // and does not close the dialog.
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], "无法更改空闲启动项" + entry + "。");
    EXPECT_NE(env.details[0].find(fs::path(entry).parent_path().string()), std::string::npos) << env.details[0];
}

} // namespace
} // namespace vistrel
