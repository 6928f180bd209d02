#include "tests/e2e/MessageBox.h"

namespace vistrel::test {

void CloseMessageBox(ChildProcess& program, const std::string& display, int ms)
{
    auto boxShown = [&display] {
        return runTool({"xdotool", "search", "--onlyvisible", "--name", "^vistrel$"}, display) == 0;
    };
    waitFor([&] { return boxShown() || !program.running(); }, ms);
    // The box may miss a Return while it comes up, so it is pressed again until the box
    // is gone. A retry waits long for the box to go: a Return sent as the box closes
    // would reach the show, which takes the keyboard back, and end it.
    for (int attempt = 0; attempt < 3 && program.running() && boxShown(); ++attempt) {
        runTool({"xdotool", "search", "--onlyvisible", "--name", "^vistrel$", "windowfocus", "--sync", "key",
                 "Return"},
                display);
        waitFor([&] { return !boxShown() || !program.running(); }, 5000);
    }
}

} // namespace vistrel::test
