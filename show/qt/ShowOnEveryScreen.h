#pragma once

#include "show/ShowEnvironment.h"
#include "show/qt/TMainForm.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vistrel {

// The show over every screen: a TMainForm of its own on each, fitted to that screen,
// the primary one first, all taking their pictures in turn from one sequence. Whichever
// window's show ends, all of them close.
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
    void report(const std::string& text, const std::string& detail);
    void closeAll();

    std::vector<std::unique_ptr<TMainForm>> forms_;
    // What the windows reported while they were made; nothing once all are made.
    std::set<std::string> toldWhileMaking_;
    bool making_ = true;
};

} // namespace vistrel
