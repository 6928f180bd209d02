#pragma once

#include "platform/files/Message.h"
#include "platform/ui/MessageBox.h"

#include <set>
#include <string>
#include <vector>

namespace vistrel {

// What a show in windows of its own tells the user: each message once per run, in
// English on standard error and in the windows' language in a message box above the
// show that does not stop it. Messages that come while the box is open join it, listed
// as the show lists failed pictures.
class ShowReports {
public:
    void report(const Message& message);
    // The show's windows have come up: the box goes back above them (on Wayland above
    // `window`).
    void raise(QWidget* window);

private:
    std::set<std::string> told_;
    std::vector<std::string> listed_; // in the box, while it is open
    PassingMessageBox box_;
};

} // namespace vistrel
