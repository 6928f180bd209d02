#pragma once

#include "tests/e2e/ChildProcess.h"

#include <optional>
#include <string>

namespace vistrel::test {

// Where a message box is on the screen.
struct MessageBoxWindow {
    unsigned long id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// The visible window named `name` that is smaller than `maxWidth` x `maxHeight`: the
// message box beside full-screen show windows of the same name.
std::optional<MessageBoxWindow> FindMessageBox(const std::string& name, const std::string& display, int maxWidth,
                                               int maxHeight);

// Whether a window manager (which places the boxes) runs on `display` within `ms`.
bool WaitForWindowManager(const std::string& display, int ms);

} // namespace vistrel::test
