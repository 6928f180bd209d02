#pragma once

#include "show/ShowEnvironment.h"
#include "show/qt/TMainForm.h"

#include <memory>
#include <vector>

namespace vistrel {

// The show over every screen: a TMainForm of its own on each, fitted to that screen,
// the primary one first, all taking their pictures in turn from one sequence. Whichever
// window's show ends, all of them close.
class ShowOnEveryScreen {
public:
    explicit ShowOnEveryScreen(ShowFiles files = {});
    ~ShowOnEveryScreen();
    ShowOnEveryScreen(const ShowOnEveryScreen&) = delete;
    ShowOnEveryScreen& operator=(const ShowOnEveryScreen&) = delete;

    // Shows each window over its screen; the primary one takes the keyboard.
    void showOnScreens();

    // The primary screen's window.
    TMainForm& primary() { return *forms_.front(); }
    const std::vector<std::unique_ptr<TMainForm>>& forms() const { return forms_; }

private:
    void closeAll();

    std::vector<std::unique_ptr<TMainForm>> forms_;
};

} // namespace vistrel
