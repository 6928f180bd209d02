#pragma once

#include "tests/e2e/ChildProcess.h"

#include <string>

namespace vistrel::test {

// Waits up to `ms` for the program's message box (a window named "vistrel") on
// `display` and presses its button with Return; returns when it is gone.
void CloseMessageBox(ChildProcess& program, const std::string& display, int ms);

} // namespace vistrel::test
