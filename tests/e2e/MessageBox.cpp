/*
 * Finds windows and the window manager by running X command line tools and reading what they
 * print; a tool that prints nothing counts as nothing found.
 */
#include "tests/e2e/MessageBox.h"

#include <cstdio>
#include <sstream>

namespace vistrel::test {

namespace {

// The standard output of a command line tool on `display`.
std::string toolOutput(const std::string& command, const std::string& display)
{
    std::string text;
    if (FILE* pipe = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

} // namespace

std::optional<MessageBoxWindow> FindMessageBox(const std::string& name, const std::string& display, int maxWidth,
                                               int maxHeight)
{
    // The name goes into a quoted shell word and a pattern as it stands, so it must hold no single
    // quote or pattern characters.
    std::istringstream ids(toolOutput("xdotool search --onlyvisible --name '^" + name + "$'", display));
    for (unsigned long id; ids >> id;) {
        MessageBoxWindow box{id};
        std::istringstream shell(toolOutput("xdotool getwindowgeometry --shell " + std::to_string(id), display));
        for (std::string line; std::getline(shell, line);) {
            std::sscanf(line.c_str(), "X=%d", &box.x);
            std::sscanf(line.c_str(), "Y=%d", &box.y);
            std::sscanf(line.c_str(), "WIDTH=%d", &box.w);
            std::sscanf(line.c_str(), "HEIGHT=%d", &box.h);
        }
        // The width stays 0 when no geometry was read. The limits are exclusive: with maxWidth
        // 1280, a show window 1280 wide is passed over.
        if (box.w > 0 && box.w < maxWidth && box.h < maxHeight)
            return box;
    }
    return std::nullopt;
}

bool WaitForWindowManager(const std::string& display, int ms)
{
    // The root window carries this property, with a window id, once a manager has set it.
    return waitFor([&] {
        return toolOutput("xprop -root _NET_SUPPORTING_WM_CHECK", display).find("window id") != std::string::npos;
    }, ms);
}

} // namespace vistrel::test
