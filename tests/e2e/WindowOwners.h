#pragma once

#include "tests/e2e/XServer.h"

#include <string>
#include <vector>

namespace vistrel::test {

// The viewable windows under the root of `display` that the process `pid` created over
// any of its connections, as the server's client records tell.
std::vector<WindowId> ViewableWindowsOf(const std::string& display, int pid);

} // namespace vistrel::test
