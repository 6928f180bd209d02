#pragma once

#include <optional>
#include <string_view>

struct _XDisplay;

namespace vistrel {

// An X window id (an XID), without Xlib's headers.
using WindowId = unsigned long;

// Which window a screen-saver host asked the show to draw into, from the command line.
struct HostRequest {
    std::optional<WindowId> windowId; // --window-id ID
    bool root = false;                // --root
    bool isHosted() const { return windowId || root; }
};

// The largest id an X server hands out: the top three bits of an XID are always zero.
inline constexpr WindowId kMaxWindowId = 0x1FFFFFFF;

// A window id as hosts write it: hexadecimal with 0x (XScreenSaver) or decimal
// (xsecurelock). Throws std::invalid_argument naming `source` (the option or variable),
// the text and the reason when it is empty, not such a number, zero or too large.
WindowId parseWindowId(std::string_view text, std::string_view source);

// The root window of the display's default screen, or the virtual root a window
// manager put over it: the window named by the __SWM_VROOT property of one of the
// root's children.
WindowId virtualRootWindow(_XDisplay* display);

// The window to draw into for a hosted request: the --window-id one; else, with
// --root, the one in `screensaverWindow` (the value of $XSCREENSAVER_WINDOW, null or
// empty when unset); else the (virtual) root window. `display` is used only in that last
// case. Throws std::invalid_argument for a bad variable. Requires request.isHosted().
WindowId chooseHostWindow(const HostRequest& request, const char* screensaverWindow, _XDisplay* display);

} // namespace vistrel
