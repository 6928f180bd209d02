#pragma once

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/NobodysFolder.h"

#include <memory>
#include <string>

namespace vistrel::test {

// KDE Plasma's compositor headless (kwin_wayland 5.27 --virtual) with two outputs of
// 1280 × 720, as the user nobody, on a session bus of its own. It runs from a copy of
// its program: the package gives kwin_wayland a file capability (cap_sys_resource) that
// a container whose bounding set lacks it refuses to start, and the copy carries none.
// The test process's environment points its Wayland clients at it and at no X display
// and no D-Bus. It offers no virtual keyboard for wtype.
class Kwin {
public:
    Kwin();
    ~Kwin();
    Kwin(const Kwin&) = delete;
    Kwin& operator=(const Kwin&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    NobodysFolder dir_; // first: it goes after the programs run in it
    std::unique_ptr<ChildProcess> kwin_;
    std::string error_;
};

} // namespace vistrel::test
