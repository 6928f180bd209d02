/*
 * Tests for a reachable X server by opening a connection and closing it at once, unless
 * QT_QPA_PLATFORM names a platform not starting with xcb.
 */
#include "app/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace vistrel {

std::optional<std::string> DisplayUnavailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An unset or empty variable still leads to the test.
    if (platform && *platform && !std::string_view(platform).starts_with("xcb"))
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    const char* name = std::getenv("DISPLAY");
    return std::string("cannot connect to the X server ") + (name && *name ? name : "(DISPLAY is not set)");
}

} // namespace vistrel
