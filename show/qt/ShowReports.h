#pragma once

#include "platform/ui/MessageBox.h"

#include <set>
#include <string>
#include <vector>

namespace vistrel {

// What a show in windows of its own tells the user: each text once per run, on
// standard error and in a message box above the show that does not stop it. Texts
// that come while the box is open join it, listed as the show lists failed pictures.
class ShowReports {
public:
    void report(const std::string& text, const std::string& detail);
    // The show's windows have come up: the box goes back above them (on Wayland above
    // `window`).
    void raise(QWidget* window);

private:
    std::set<std::string> told_;
    std::vector<std::string> listed_; // in the box, while it is open
    PassingMessageBox box_;
};

} // namespace vistrel
