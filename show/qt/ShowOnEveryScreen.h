#pragma once

#include "show/ShowEnvironment.h"
#include "show/qt/ShowReports.h"
#include "show/qt/TMainForm.h"

#include <memory>
#include <vector>

namespace vistrel {

// The show over every screen: a TMainForm of its own on each, fitted to that screen,
// the primary one first, all taking their pictures in turn from one sequence. Whichever
// window's show ends, all of them close. What they report reaches the user once, in one
// box that leaves the show running.
class ShowOnEveryScreen {
public:
    // `environment`: what the show takes from the command line (the files, the overrides).
    explicit ShowOnEveryScreen(const ShowEnvironment& environment = {});
    ~ShowOnEveryScreen();
    ShowOnEveryScreen(const ShowOnEveryScreen&) = delete;
    ShowOnEveryScreen& operator=(const ShowOnEveryScreen&) = delete;

    // Shows each window over its screen; the primary one takes the keyboard.
    void showOnScreens();

    // The primary screen's window.
    TMainForm& primary() { return *forms_.front(); }

private:
    void closeAll();

    ShowReports reports_; // before the windows, which report to it until they go
    std::vector<std::unique_ptr<TMainForm>> forms_;
};

} // namespace vistrel
