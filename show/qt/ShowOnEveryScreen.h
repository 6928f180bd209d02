#pragma once

#include "show/ShowEnvironment.h"
#include "show/qt/ShowReports.h"
#include "show/qt/TMainForm.h"

#include <QObject>

#include <memory>
#include <vector>

class QScreen;

namespace vistrel {

// The show over every screen: a TMainForm of its own on each, fitted to that screen,
// the primary one first, all taking their pictures in turn from one sequence. Whichever
// window's show ends, all of them close. A screen that comes while the show runs gets a
// window of its own; one that goes takes its window with it. What they report reaches
// the user once, in one box that leaves the show running.
class ShowOnEveryScreen {
public:
    // `environment`: what the show takes from the command line (the files, the overrides).
    explicit ShowOnEveryScreen(const ShowEnvironment& environment = {});
    ~ShowOnEveryScreen();
    ShowOnEveryScreen(const ShowOnEveryScreen&) = delete;
    ShowOnEveryScreen& operator=(const ShowOnEveryScreen&) = delete;

    // Shows each window over its screen; the primary one takes the keyboard.
    void showOnScreens();

    // Runs the message loop until the show has ended on every screen.
    int run();

private:
    struct ScreenWindow {
        QScreen* screen;
        std::unique_ptr<TMainForm> form;
    };

    void addWindow(QScreen* screen);
    void screenAdded(QScreen* screen);
    void screenRemoved(QScreen* screen);
    void closeAll();

    ShowEnvironment environment_;
    ShowReports reports_; // before the windows, which report to it until they go
    std::vector<ScreenWindow> windows_;
    // Follows the screens coming and going; gone with the show.
    QObject screenWatch_;
    bool shown_ = false;
    bool ended_ = false;
};

} // namespace vistrel
